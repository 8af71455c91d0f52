// The silent output and the choice of an output by the setting.
#include "media/audio_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "media/real_time_pacer.h"
#include "platform/user_path.h"

namespace brevanic::media {

namespace {

class SilentOutput final : public AudioOutput {
 public:
  // 882 frames at 44100 a second come to 20000000 ns, the 20 ms of one period. The product is
  // 882000000000, so it needs the 64-bit type.
  SilentOutput() : pacer_(int64_t{kPeriodFrames} * 1000000000 / kMixRate) {}
  // The samples are dropped; the wait alone keeps the mixer at real time, since the mixer writes
  // again as soon as this returns.
  void write(std::span<const int16_t>) override { pacer_.wait(); }
  void idle() override { pacer_.restart(); }

 private:
  RealTimePacer pacer_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeSilentOutput() { return std::make_unique<SilentOutput>(); }

std::unique_ptr<AudioOutput> outputFromSetting(const char* setting) {
  // A std::string cannot be built from a null pointer, so an unset variable becomes an empty
  // value, which selects the default device below.
  const std::string value = setting != nullptr ? setting : "";
  std::string failure;
  // At most one of the two holds, because "wav-fast:" does not begin with "wav:". That lets `wav`
  // double as the real-time argument.
  const bool wav = value.rfind("wav:", 0) == 0, wavFast = value.rfind("wav-fast:", 0) == 0;
  if (wav || wavFast) {
    const std::string folder = value.substr(wav ? 4 : 9);
    std::string reason;
    if (std::unique_ptr<AudioOutput> files =
            makeWavFileOutput(platform::user_path(folder), wav, &reason))
      return files;
    failure = "the folder " + folder + " cannot be written (" + reason + ")";
  } else if (value == "silent") {
    return makeSilentOutput();
  } else if (value.rfind("pipe:", 0) == 0) {
    if (std::unique_ptr<AudioOutput> pipe = makePipeOutput(value.substr(5))) return pipe;
    failure = "the program \"" + value.substr(5) + "\" cannot be started";
  } else if (value.empty() || value == "alsa" || value.rfind("alsa:", 0) == 0) {
    // Both "alsa" (4 characters) and "alsa:" (5) fall back to the default path; "alsa:/dev/x"
    // yields "/dev/x".
    const std::string device = value.size() > 5 ? value.substr(5) : "/dev/snd/pcmC0D0p";
    if (std::unique_ptr<AudioOutput> alsa = makeAlsaOutput(device)) return alsa;
    failure = "the sound device " + device + " cannot be opened";
  } else {
    failure = "BREVANIC_AUDIO \"" + value + "\" names no output";
  }
  // Reached only when no branch returned an output, so `failure` has been filled in by then.
  reportNoSound(failure);
  return makeSilentOutput();
}

void reportNoSound(const std::string& why) {
  // Outputs that work on every machine: no device or program of the host is needed.
  std::fprintf(stderr,
               "brevanic: no sound: %s; playing silently (BREVANIC_AUDIO chooses the output, "
               "e.g. BREVANIC_AUDIO=wav:DIR for WAV files in the folder DIR, or "
               "BREVANIC_AUDIO=silent)\n",
               why.c_str());
}

}  // namespace brevanic::media
