// The outputs the setting chooses: the program output carries the mixed frames sample for
// sample as the WAV output of the same mix records them; an output that cannot be opened, a
// program that cannot start, a folder that cannot be written, a program that ends and one
// that takes no sound each leave the run silent with one console line naming the setting and
// another output to choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "media/audio_output.h"
#include "media/audio_sink.h"

namespace brevanic::media {
namespace {

// Hands the sink's calls to two outputs.
class BothOutputs final : public AudioOutput {
 public:
  BothOutputs(std::unique_ptr<AudioOutput> first, std::unique_ptr<AudioOutput> second)
      : first_(std::move(first)), second_(std::move(second)) {}
  void write(std::span<const int16_t> frames) override {
    first_->write(frames);
    second_->write(frames);
  }
  void idle() override {
    first_->idle();
    second_->idle();
  }

 private:
  std::unique_ptr<AudioOutput> first_, second_;
};

std::string scratchFolder() {
  char pattern[] = "/tmp/audio-outputs-XXXXXX";
  return ::mkdtemp(pattern);
}

std::vector<char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> tone(int frames, int step) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < frames * 2; ++i) {
    const auto v = static_cast<int16_t>((i * step) % 20000 - 10000);
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  return bytes;
}

TEST(AudioOutputsTest, TheProgramTakesTheMixAsTheWavOutputRecordsIt) {
  const std::string folder = scratchFolder();
  const std::string raw = folder + "/program.raw";
  {
    AudioSink sink([&] {
      return std::make_unique<BothOutputs>(outputFromSetting(("pipe:dd of=" + raw + " status=none").c_str()),
                                           makeWavFileOutput(folder, false));
    });
    std::atomic<int> ends{0};
    const int32_t a = sink.openVoice(PcmFormat{kMixRate, 16, 2}, [&ends] { ++ends; });
    const int32_t b = sink.openVoice(PcmFormat{22050, 16, 1}, [&ends] { ++ends; });
    ASSERT_EQ(sink.write(a, tone(6000, 37)), AudioSink::Write::taken);
    ASSERT_EQ(sink.write(b, tone(2000, 91)), AudioSink::Write::taken);
    sink.endOfStream(a);
    sink.endOfStream(b);
    sink.start(a);
    sink.start(b);
    for (int i = 0; i < 3000 && ends.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(ends.load(), 2);
  }  // the program sees the end of its input and is waited for
  const std::vector<char> wav = fileBytes(folder + "/mix.wav");
  const std::vector<char> program = fileBytes(raw);
  ASSERT_GT(wav.size(), 44u + 6000 * 4);
  EXPECT_EQ(program, std::vector<char>(wav.begin() + 44, wav.end()));
  std::system(("rm -rf " + folder).c_str());
}

std::string noSoundLine(const std::string& why) {
  return "brevanic: no sound: " + why +
         "; playing silently (BREVANIC_AUDIO chooses the output, e.g. BREVANIC_AUDIO=wav:DIR "
         "for WAV files in the folder DIR, or BREVANIC_AUDIO=silent)\n";
}

TEST(AudioOutputsTest, AnOutputThatCannotOpenSaysSoOnceAndKeepsTime) {
  struct Case {
    const char* setting;
    const char* why;
  } cases[] = {
      {"alsa:/nonexistent/pcmC0D0p", "the sound device /nonexistent/pcmC0D0p cannot be opened"},
      {"pipe:/nonexistent/player -q", "the program \"/nonexistent/player -q\" cannot be started"},
      {"pipe:no-such-player-anywhere", "the program \"no-such-player-anywhere\" cannot be started"},
      {"pipe:/nonexistent/aplay -q -f cd", "the program \"/nonexistent/aplay -q -f cd\" cannot be started"},
      {"pipe:", "the program \"\" cannot be started"},
      {"wav:/nonexistent/folder", "the folder /nonexistent/folder cannot be written (No such file or directory)"},
      {"wav-fast:/nonexistent/folder",
       "the folder /nonexistent/folder cannot be written (No such file or directory)"},
      {"speakers", "BREVANIC_AUDIO \"speakers\" names no output"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    std::unique_ptr<AudioOutput> output = outputFromSetting(c.setting);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), noSoundLine(c.why)) << c.setting;
    ASSERT_NE(output, nullptr) << c.setting;
    const std::vector<int16_t> period(kPeriodFrames * kMixChannels);
    const auto start = std::chrono::steady_clock::now();
    output->write(period);
    output->write(period);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20)) << c.setting;
  }
}

TEST(AudioOutputsTest, AProgramThatStopsReadingLeavesTheRunSilent) {
  testing::internal::CaptureStderr();
  {
    std::unique_ptr<AudioOutput> output = outputFromSetting("pipe:true");
    const std::vector<int16_t> period(kPeriodFrames * kMixChannels);
    // Until the program has ended, the pipe may still take a period or more.
    for (int i = 0; i < 50; ++i) output->write(period);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            noSoundLine("the program \"true\" ended or stopped reading"));
}

// A program that neither reads nor ends (a player stuck on a dead sound server): once the
// pipe is full, a second without sound taken counts as its end; the writes go on silently in
// real time, and the program is ended with the output.
TEST(AudioOutputsTest, AProgramThatTakesNoSoundCountsAsEndedAfterASecond) {
  testing::internal::CaptureStderr();
  const std::vector<int16_t> period(kPeriodFrames * kMixChannels);
  int longest = 0;
  {
    std::unique_ptr<AudioOutput> output = outputFromSetting("pipe:sleep 1000");
    // The pipe holds under a second of sound (64 KB): 100 periods are 2 s.
    for (int i = 0; i < 100; ++i) {
      const auto start = std::chrono::steady_clock::now();
      output->write(period);
      const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      longest = std::max(longest, static_cast<int>(took.count()));
    }
  }  // sleep takes SIGTERM and is reaped
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            noSoundLine("the program \"sleep 1000\" took no sound for a second"));
  // One write waited for the second; none waits for ever.
  EXPECT_GE(longest, 1000);
}

}  // namespace
}  // namespace brevanic::media
