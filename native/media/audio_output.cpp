// The silent output and the choice of an output by the setting.
#include "media/audio_output.h"

#include <cstdio>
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

std::unique_ptr<AudioOutput> outputFromSetting(const char* setting) {
  const std::string value = setting != nullptr ? setting : "";
  if (value.rfind("wav:", 0) == 0) return makeWavFileOutput(value.substr(4), true);
  if (value.rfind("wav-fast:", 0) == 0) return makeWavFileOutput(value.substr(9), false);
  if (value == "silent") return makeSilentOutput();
  std::string device = "/dev/snd/pcmC0D0p";
  if (value.rfind("alsa:", 0) == 0) device = value.substr(5);
  std::unique_ptr<AudioOutput> alsa = makeAlsaOutput(device);
  if (alsa) return alsa;
  if (!value.empty() && value.rfind("alsa", 0) != 0)
    std::fprintf(stderr, "brevanic: unknown BREVANIC_AUDIO \"%s\"; playing silently\n", value.c_str());
  return makeSilentOutput();
}

}  // namespace brevanic::media
