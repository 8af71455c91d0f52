// The kernel PCM device's output against a fake device, as far as a machine without a sound
// card allows: the test links with ioctl wrapped, so the output's requests on a scratch file
// reach the fake below. It checks what is asked of the device (interleaved 16-bit stereo at
// the mixing rate), that periods reach it whole, that an underrun prepares it again and the
// period is written anew, that idling drains it, and that a device refusing the format
// leaves no output. The kernel's own refinement of the parameters is not exercised.
#include <gtest/gtest.h>
#include <sound/asound.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "media/audio_output.h"

extern "C" int __real_ioctl(int fd, unsigned long request, ...);

namespace {

struct FakeDevice {
  bool refuseFormat = false;
  int underruns = 0;
  int interrupts = 0;           // writes a signal interrupts before any frame is taken
  snd_pcm_uframes_t most = 0;   // frames one write takes at most (a signal in the middle)
  int prepares = 0;
  int drains = 0;
  snd_pcm_hw_params params{};
  std::vector<int16_t> frames;
} fake;

}  // namespace

extern "C" int __wrap_ioctl(int fd, unsigned long request, ...) {
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  switch (request) {
    case SNDRV_PCM_IOCTL_HW_PARAMS:
      fake.params = *static_cast<snd_pcm_hw_params*>(argument);
      if (fake.refuseFormat) {
        errno = EINVAL;
        return -1;
      }
      return 0;
    case SNDRV_PCM_IOCTL_PREPARE:
      ++fake.prepares;
      return 0;
    case SNDRV_PCM_IOCTL_DRAIN:
      ++fake.drains;
      return 0;
    case SNDRV_PCM_IOCTL_WRITEI_FRAMES: {
      if (fake.underruns > 0) {
        --fake.underruns;
        errno = EPIPE;
        return -1;
      }
      if (fake.interrupts > 0) {
        --fake.interrupts;
        errno = EINTR;
        return -1;
      }
      auto* transfer = static_cast<snd_xferi*>(argument);
      const auto* samples = static_cast<const int16_t*>(transfer->buf);
      const snd_pcm_uframes_t taken =
          fake.most != 0 ? std::min(fake.most, transfer->frames) : transfer->frames;
      fake.frames.insert(fake.frames.end(), samples, samples + taken * 2);
      transfer->result = static_cast<snd_pcm_sframes_t>(taken);
      return 0;
    }
    default:
      return __real_ioctl(fd, request, argument);
  }
}

namespace brevanic::media {
namespace {

bool onlyBit(const snd_mask& mask, unsigned bit) {
  for (unsigned i = 0; i < sizeof mask.bits / sizeof mask.bits[0]; ++i) {
    const unsigned want = i == bit / 32 ? 1u << (bit % 32) : 0;
    if (mask.bits[i] != want) return false;
  }
  return true;
}

const snd_interval& interval(const snd_pcm_hw_params& params, int parameter) {
  return params.intervals[parameter - SNDRV_PCM_HW_PARAM_FIRST_INTERVAL];
}

const snd_mask& mask(const snd_pcm_hw_params& params, int parameter) {
  return params.masks[parameter - SNDRV_PCM_HW_PARAM_FIRST_MASK];
}

class AlsaOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    fake = FakeDevice{};
    char name[] = "/tmp/fake-pcm-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::close(fd);
    device_ = name;
  }
  void TearDown() override { std::remove(device_.c_str()); }
  std::string device_;
};

TEST_F(AlsaOutputTest, AsksForInterleavedStereoAtTheMixingRateAndWritesWholePeriods) {
  std::unique_ptr<AudioOutput> output = outputFromSetting(("alsa:" + device_).c_str());
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(onlyBit(mask(fake.params, SNDRV_PCM_HW_PARAM_ACCESS), SNDRV_PCM_ACCESS_RW_INTERLEAVED));
  EXPECT_TRUE(onlyBit(mask(fake.params, SNDRV_PCM_HW_PARAM_FORMAT), SNDRV_PCM_FORMAT_S16_LE));
  const snd_interval& channels = interval(fake.params, SNDRV_PCM_HW_PARAM_CHANNELS);
  EXPECT_EQ(channels.min, 2u);
  EXPECT_EQ(channels.max, 2u);
  const snd_interval& rate = interval(fake.params, SNDRV_PCM_HW_PARAM_RATE);
  EXPECT_EQ(rate.min, 44100u);
  EXPECT_EQ(rate.max, 44100u);
  EXPECT_EQ(fake.prepares, 1);

  std::vector<int16_t> period(kPeriodFrames * kMixChannels);
  for (size_t i = 0; i < period.size(); ++i) period[i] = static_cast<int16_t>(i * 7);
  output->write(period);
  fake.underruns = 1;
  output->write(period);
  EXPECT_EQ(fake.prepares, 2);
  ASSERT_EQ(fake.frames.size(), 2 * period.size());
  EXPECT_TRUE(std::equal(period.begin(), period.end(), fake.frames.begin()));
  EXPECT_TRUE(std::equal(period.begin(), period.end(), fake.frames.begin() + period.size()));
  output->idle();
  EXPECT_EQ(fake.drains, 1);
  EXPECT_EQ(fake.prepares, 3);
}

// A signal stops a write before any frame is taken (EINTR) or after some (a short count):
// the period still reaches the device whole, however many signals come.
TEST_F(AlsaOutputTest, APeriodReachesTheDeviceWholeThroughSignalsAndShortWrites) {
  std::unique_ptr<AudioOutput> output = outputFromSetting(("alsa:" + device_).c_str());
  ASSERT_NE(output, nullptr);
  std::vector<int16_t> period(kPeriodFrames * kMixChannels);
  for (size_t i = 0; i < period.size(); ++i) period[i] = static_cast<int16_t>(i * 3 + 1);
  fake.interrupts = 5;
  fake.most = kPeriodFrames / 3 + 1;
  output->write(period);
  EXPECT_EQ(fake.prepares, 1) << "a signal is no underrun";
  EXPECT_TRUE(fake.frames == period);
}

TEST_F(AlsaOutputTest, ADeviceRefusingTheFormatLeavesTheRunSilentWithOneLine) {
  fake.refuseFormat = true;
  EXPECT_EQ(makeAlsaOutput(device_), nullptr);
  testing::internal::CaptureStderr();
  EXPECT_NE(outputFromSetting(("alsa:" + device_).c_str()), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "brevanic: no sound: the sound device " + device_ +
                " cannot be opened; playing silently (BREVANIC_AUDIO chooses the output, e.g. "
                "BREVANIC_AUDIO=wav:DIR for WAV files in the folder DIR, or BREVANIC_AUDIO=silent)\n");
}

}  // namespace
}  // namespace brevanic::media
