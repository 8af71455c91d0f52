// The audio sink with an output that records what it is given: a voice at the mixing rate
// passes through byte for byte, a gain scales a voice, two voices add, the end callback runs
// once after the last frame, and a reset takes the end back.
#include "media/audio_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace brevanic::media {
namespace {

// What the output is given, shared between the sink's side, which appends, and the test, which
// compares. It is declared before the sink in each test because the output keeps only a reference
// to it; every access after the start goes through the mutex.
struct Recorded {
  std::mutex mutex;
  std::vector<int16_t> frames;
  std::vector<uint8_t> voice1;
};

class RecordingOutput final : public AudioOutput {
 public:
  explicit RecordingOutput(Recorded& recorded) : recorded_(recorded) {}
  void write(std::span<const int16_t> frames) override {
    std::lock_guard lock(recorded_.mutex);
    recorded_.frames.insert(recorded_.frames.end(), frames.begin(), frames.end());
  }
  void voicePlayed(int32_t voice, std::span<const uint8_t> bytes) override {
    std::lock_guard lock(recorded_.mutex);
    // Voice 1 is the first one a fresh sink opens, so only its bytes are kept, in the voice's own
    // format before mixing.
    if (voice == 1) recorded_.voice1.insert(recorded_.voice1.end(), bytes.begin(), bytes.end());
  }

 private:
  Recorded& recorded_;
};

// Little-endian 16-bit stereo with the right channel 7 above the left: step 5 gives frame 1 the
// samples 5 and 12. Values stay within 0 to 14999, so two such voices add up to at most 29998 and
// never clip.
std::vector<uint8_t> stereoRamp(int frames, int16_t step) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const auto v = static_cast<int16_t>((i * step + c * 7) % 15000);
      bytes.push_back(static_cast<uint8_t>(v));
      bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
  }
  return bytes;
}

// Gives up after 2000 naps of a millisecond. More calls than wanted also pass, so a test for
// "exactly once" must check the count itself.
bool waitFor(const std::atomic<int>& value, int wanted) {
  for (int i = 0; i < 2000 && value.load() < wanted; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return value.load() >= wanted;
}

TEST(AudioSinkTest, VoicesAtTheMixingRatePassThroughAddAndEndOnce) {
  Recorded recorded;
  AudioSink sink([&recorded] { return std::make_unique<RecordingOutput>(recorded); });
  std::atomic<int> ends{0};
  const PcmFormat format{kMixRate, 16, 2};
  const int32_t a = sink.openVoice(format, [&ends] { ++ends; });
  const int32_t b = sink.openVoice(format, [&ends] { ++ends; });
  const std::vector<uint8_t> first = stereoRamp(3000, 5);
  const std::vector<uint8_t> second = stereoRamp(1000, 11);
  ASSERT_EQ(sink.write(a, first), AudioSink::Write::taken);
  ASSERT_EQ(sink.write(b, second), AudioSink::Write::taken);
  sink.endOfStream(a);
  sink.endOfStream(b);
  // Set before the start, so that no frame is mixed at full gain.
  sink.setGain(b, gainForLevel(50));
  sink.start(a);
  sink.start(b);
  ASSERT_TRUE(waitFor(ends, 2));
  // Leaves time for a wrongly repeated end callback to show in the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ends.load(), 2);
  EXPECT_EQ(sink.framesPlayed(a), 3000);
  std::lock_guard lock(recorded.mutex);
  EXPECT_EQ(recorded.voice1, first);
  // The two voices may start a period apart: their sum, not its alignment, is fixed.
  int64_t expected = 0;
  for (size_t i = 0; i < first.size(); i += 2)
    expected += static_cast<int16_t>(first[i] | (first[i + 1] << 8));
  // The gain is applied and truncated per sample, as scaling the finished sum would round
  // differently. Silence around the voices adds nothing to either total.
  for (size_t i = 0; i < second.size(); i += 2)
    expected += static_cast<int16_t>(second[i] | (second[i + 1] << 8)) *
                static_cast<int32_t>(gainForLevel(50)) / 0xffff;
  int64_t mixed = 0;
  for (const int16_t sample : recorded.frames) mixed += sample;
  EXPECT_EQ(mixed, expected);
}

TEST(AudioSinkTest, ResetTakesTheEndBackAndFullVoicesRefuseWrites) {
  Recorded recorded;
  AudioSink sink([&recorded] { return std::make_unique<RecordingOutput>(recorded); });
  std::atomic<int> ends{0};
  const int32_t voice = sink.openVoice(PcmFormat{11025, 8, 1}, [&ends] { ++ends; });
  // One second of 8-bit mono, where 128 is silence. The voice is not started, so nothing drains
  // and the second write finds it full.
  const std::vector<uint8_t> second(11025, 128);
  EXPECT_EQ(sink.write(voice, second), AudioSink::Write::taken);
  EXPECT_EQ(sink.write(voice, second), AudioSink::Write::full);
  sink.endOfStream(voice);
  sink.reset(voice, 42);
  sink.start(voice);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ends.load(), 0);
  // The reset also dropped the queued second: the position stays at the 42 it was given although
  // the voice was started.
  EXPECT_EQ(sink.framesPlayed(voice), 42);
  EXPECT_EQ(sink.write(99, second), AudioSink::Write::noVoice);
  // 12-bit samples are refused with 0, which is therefore no voice's number.
  EXPECT_EQ(sink.openVoice(PcmFormat{8000, 12, 1}, nullptr), 0);
}

}  // namespace
}  // namespace brevanic::media
