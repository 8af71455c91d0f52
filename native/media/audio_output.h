// Where the mixer's output goes: 16-bit stereo frames at the mixer's rate, written a period
// at a time. A write returns when the output has room for the next period, so writes pace
// the mixer in real time (a back end for data-path tests may return at once).
//
// Back ends: a WAV file (for tests and machines without sound: the mixed output and, per
// voice, the bytes each voice played), the kernel's PCM device through its ioctls, a program
// of the host that takes the frames on its standard input, and a silent output that only
// keeps time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "media/pcm_format.h"

namespace brevanic::media {

constexpr int32_t kMixRate = 44100;
constexpr int32_t kMixChannels = 2;
constexpr int32_t kPeriodFrames = 882;  // 20 ms

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // One period of interleaved stereo frames.
  virtual void write(std::span<const int16_t> frames) = 0;
  // Nothing plays for a while: the next write starts a new stretch.
  virtual void idle() {}
  // A voice opened (its number counts from 1 in the process) with its format.
  virtual void voiceOpened(int32_t /*voice*/, const PcmFormat& /*format*/) {}
  // Bytes a voice played, in its own format, after its gain.
  virtual void voicePlayed(int32_t /*voice*/, std::span<const uint8_t> /*bytes*/) {}
  virtual void voiceClosed(int32_t /*voice*/) {}
};

// The output the setting BREVANIC_AUDIO selects:
//   wav:DIR       WAV files in DIR, paced in real time: mix.wav (the mixed output) and
//                 voice-N.wav (what voice N played); silent when DIR cannot be written
//   wav-fast:DIR  the same without pacing
//   alsa[:PATH]   the kernel PCM device PATH (default /dev/snd/pcmC0D0p)
//   pipe:COMMAND  the standard input of the program COMMAND names (split at blanks, no
//                 shell), 16-bit little-endian stereo at the mixing rate, paced in real time
//   silent        nothing, paced in real time
// Unset: the default device. An output that cannot be opened (or an unknown value) leaves the
// run silent, with one console line that names the setting.
std::unique_ptr<AudioOutput> outputFromSetting(const char* setting);

// Says on the console, in one line that names the setting, why the run goes on silently, and
// suggests the outputs that work on any machine (wav:DIR, silent).
void reportNoSound(const std::string& why);

std::unique_ptr<AudioOutput> makeSilentOutput();
// Null, with the reason in `failure` when given, when mix.wav cannot be opened in the
// directory (written as platform/named_output.h opens a path the user named).
std::unique_ptr<AudioOutput> makeWavFileOutput(const std::string& directory, bool realTime,
                                               std::string* failure = nullptr);
// Null when the device cannot be opened in 16-bit stereo at the mixing rate.
std::unique_ptr<AudioOutput> makeAlsaOutput(const std::string& device);
// Null when the program is not found or cannot be started. One that ends, or takes no sound
// for a second, is reported (reportNoSound) at the write that finds it so; the rest is
// silent, in real time.
std::unique_ptr<AudioOutput> makePipeOutput(const std::string& command);

}  // namespace brevanic::media
