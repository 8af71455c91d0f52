// The kernel PCM device, driven through its ioctls (sound/asound.h), as no static ALSA
// library exists for the target: 16-bit stereo at the mixing rate, interleaved writes, an
// underrun answered by preparing the device again. Not tested without a sound device.
#include <fcntl.h>
#include <sound/asound.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "media/audio_output.h"

namespace brevanic::media {

namespace {

snd_mask* mask(snd_pcm_hw_params& params, int parameter) {
  return &params.masks[parameter - SNDRV_PCM_HW_PARAM_FIRST_MASK];
}

snd_interval* interval(snd_pcm_hw_params& params, int parameter) {
  return &params.intervals[parameter - SNDRV_PCM_HW_PARAM_FIRST_INTERVAL];
}

void setMask(snd_pcm_hw_params& params, int parameter, unsigned value) {
  snd_mask* m = mask(params, parameter);
  std::memset(m->bits, 0, sizeof m->bits);
  m->bits[value / 32] = 1u << (value % 32);
}

void setRange(snd_pcm_hw_params& params, int parameter, unsigned low, unsigned high) {
  snd_interval* i = interval(params, parameter);
  i->min = low;
  i->max = high;
  i->openmin = i->openmax = 0;
  i->integer = low == high ? 1 : 0;
}

class AlsaOutput final : public AudioOutput {
 public:
  explicit AlsaOutput(int fd) : fd_(fd) {}
  ~AlsaOutput() override { ::close(fd_); }

  void write(std::span<const int16_t> frames) override {
    // The device takes fewer frames than offered when a signal or an underrun comes in the
    // middle (the count it took in `result`): the rest follows. A signal before any frame
    // is taken is tried again; an underrun or suspension is recovered from up to three times.
    int16_t* next = const_cast<int16_t*>(frames.data());
    auto left = static_cast<snd_pcm_uframes_t>(frames.size() / kMixChannels);
    for (int recoveries = 0; left > 0 && recoveries < 3;) {
      snd_xferi transfer{};
      transfer.buf = next;
      transfer.frames = left;
      if (::ioctl(fd_, SNDRV_PCM_IOCTL_WRITEI_FRAMES, &transfer) == 0) {
        if (transfer.result <= 0) return;
        const auto taken = std::min(static_cast<snd_pcm_uframes_t>(transfer.result), left);
        next += taken * kMixChannels;
        left -= taken;
        continue;
      }
      if (errno == EINTR) continue;
      if (errno != EPIPE && errno != ESTRPIPE) return;
      ++recoveries;
      ::ioctl(fd_, SNDRV_PCM_IOCTL_PREPARE);
    }
  }
  void idle() override { ::ioctl(fd_, SNDRV_PCM_IOCTL_DRAIN); ::ioctl(fd_, SNDRV_PCM_IOCTL_PREPARE); }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeAlsaOutput(const std::string& device) {
  const int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return nullptr;
  snd_pcm_hw_params params;
  std::memset(&params, 0, sizeof params);
  for (int p = SNDRV_PCM_HW_PARAM_FIRST_MASK; p <= SNDRV_PCM_HW_PARAM_LAST_MASK; ++p)
    std::memset(mask(params, p)->bits, 0xff, sizeof mask(params, p)->bits);
  for (int p = SNDRV_PCM_HW_PARAM_FIRST_INTERVAL; p <= SNDRV_PCM_HW_PARAM_LAST_INTERVAL; ++p)
    setRange(params, p, 0, UINT_MAX);
  setMask(params, SNDRV_PCM_HW_PARAM_ACCESS, SNDRV_PCM_ACCESS_RW_INTERLEAVED);
  setMask(params, SNDRV_PCM_HW_PARAM_FORMAT, SNDRV_PCM_FORMAT_S16_LE);
  setMask(params, SNDRV_PCM_HW_PARAM_SUBFORMAT, SNDRV_PCM_SUBFORMAT_STD);
  setRange(params, SNDRV_PCM_HW_PARAM_CHANNELS, kMixChannels, kMixChannels);
  setRange(params, SNDRV_PCM_HW_PARAM_RATE, kMixRate, kMixRate);
  setRange(params, SNDRV_PCM_HW_PARAM_PERIOD_TIME, 10000, 40000);
  setRange(params, SNDRV_PCM_HW_PARAM_BUFFER_TIME, 80000, 250000);
  params.rmask = ~0u;
  if (::ioctl(fd, SNDRV_PCM_IOCTL_HW_PARAMS, &params) != 0 ||
      ::ioctl(fd, SNDRV_PCM_IOCTL_PREPARE) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<AlsaOutput>(fd);
}

}  // namespace brevanic::media
