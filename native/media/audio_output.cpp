// The silent output and the choice of an output by the setting.
#include "media/audio_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "media/real_time_pacer.h"

namespace brevanic::media {

namespace {

class SilentOutput final : public AudioOutput {
 public:
  SilentOutput() : pacer_(int64_t{kPeriodFrames} * 1000000000 / kMixRate) {}
  void write(std::span<const int16_t>) override { pacer_.wait(); }
  void idle() override { pacer_.restart(); }

 private:
  RealTimePacer pacer_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeSilentOutput() { return std::make_unique<SilentOutput>(); }

const char* const kPlayerHint = "pipe:aplay -q -f cd";

std::unique_ptr<AudioOutput> outputFromSetting(const char* setting) {
  const std::string value = setting != nullptr ? setting : "";
  std::string failure;
  std::string hint = kPlayerHint;
  const bool wav = value.rfind("wav:", 0) == 0, wavFast = value.rfind("wav-fast:", 0) == 0;
  if (wav || wavFast) {
    const std::string folder = value.substr(wav ? 4 : 9);
    std::string reason;
    if (std::unique_ptr<AudioOutput> files = makeWavFileOutput(folder, wav, &reason)) return files;
    failure = "the folder " + folder + " cannot be written (" + reason + ")";
  } else if (value == "silent") {
    return makeSilentOutput();
  } else if (value.rfind("pipe:", 0) == 0) {
    if (std::unique_ptr<AudioOutput> pipe = makePipeOutput(value.substr(5))) return pipe;
    failure = "the program \"" + value.substr(5) + "\" cannot be started";
    hint = hintBesidePipe(value.substr(5));
  } else if (value.empty() || value == "alsa" || value.rfind("alsa:", 0) == 0) {
    const std::string device = value.size() > 5 ? value.substr(5) : "/dev/snd/pcmC0D0p";
    if (std::unique_ptr<AudioOutput> alsa = makeAlsaOutput(device)) return alsa;
    failure = "the sound device " + device + " cannot be opened";
  } else {
    failure = "BREVANIC_AUDIO \"" + value + "\" names no output";
  }
  reportNoSound(failure, hint);
  return makeSilentOutput();
}

std::string hintBesidePipe(const std::string& command) {
  std::istringstream words(command);
  std::string program;
  words >> program;
  const size_t slash = program.rfind('/');
  if (program.substr(slash == std::string::npos ? 0 : slash + 1) == "aplay") {
    return "pipe:pacat --format=s16le --rate=44100 --channels=2";
  }
  return kPlayerHint;
}

void reportNoSound(const std::string& why, const std::string& hint) {
  std::fprintf(stderr,
               "brevanic: no sound: %s; playing silently (BREVANIC_AUDIO chooses the output, "
               "e.g. BREVANIC_AUDIO='%s')\n",
               why.c_str(), hint.c_str());
}

}  // namespace brevanic::media
