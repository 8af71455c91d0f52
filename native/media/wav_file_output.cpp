// The WAV-file output: the mixed output in mix.wav and each voice's bytes in voice-N.wav of
// one directory, the headers' sizes brought up to date after every write so the files are
// complete whenever they are read.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <map>

#include "media/audio_output.h"
#include "media/real_time_pacer.h"

namespace brevanic::media {

namespace {

void putLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A WAV file being written: a 44-byte header, then the data.
class WavFile {
 public:
  WavFile(const std::string& path, const PcmFormat& format) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      openError_ = errno;
      return;
    }
    uint8_t header[44];
    std::memcpy(header, "RIFF\0\0\0\0WAVEfmt ", 16);
    putLe(header + 16, 16, 4);
    putLe(header + 20, 1, 2);
    putLe(header + 22, static_cast<uint32_t>(format.channels), 2);
    putLe(header + 24, static_cast<uint32_t>(format.rate), 4);
    putLe(header + 28, static_cast<uint32_t>(format.byteRate()), 4);
    putLe(header + 32, static_cast<uint32_t>(format.blockSize()), 2);
    putLe(header + 34, static_cast<uint32_t>(format.bits), 2);
    std::memcpy(header + 36, "data", 4);
    putLe(header + 40, 0, 4);
    writeAll(header, sizeof header);
    sizes();
  }
  ~WavFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // 0, or the errno of the failed open.
  int openError() const { return openError_; }

  void append(const void* bytes, size_t count) {
    if (fd_ < 0 || count == 0) return;
    writeAll(bytes, count);
    data_ += static_cast<uint32_t>(count);
    sizes();
  }

 private:
  void writeAll(const void* bytes, size_t count) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
      const ssize_t n = ::write(fd_, p, count);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      p += n;
      count -= static_cast<size_t>(n);
    }
  }
  void sizes() {
    uint8_t word[4];
    putLe(word, 36 + data_, 4);
    (void)::pwrite(fd_, word, 4, 4);
    putLe(word, data_, 4);
    (void)::pwrite(fd_, word, 4, 40);
  }

  int fd_ = -1;
  int openError_ = 0;
  uint32_t data_ = 0;
};

class WavFileOutput final : public AudioOutput {
 public:
  WavFileOutput(const std::string& directory, bool realTime)
      : directory_(directory), realTime_(realTime),
        pacer_(int64_t{kPeriodFrames} * 1000000000 / kMixRate),
        mix_(directory + "/mix.wav", PcmFormat{kMixRate, 16, kMixChannels}) {}

  void write(std::span<const int16_t> frames) override {
    mix_.append(frames.data(), frames.size_bytes());
    if (realTime_) pacer_.wait();
  }
  void idle() override { pacer_.restart(); }
  void voiceOpened(int32_t voice, const PcmFormat& format) override {
    voices_[voice] = std::make_unique<WavFile>(
        directory_ + "/voice-" + std::to_string(voice) + ".wav", format);
  }
  void voicePlayed(int32_t voice, std::span<const uint8_t> bytes) override {
    const auto found = voices_.find(voice);
    if (found != voices_.end()) found->second->append(bytes.data(), bytes.size());
  }
  void voiceClosed(int32_t voice) override { voices_.erase(voice); }
  // 0, or the errno of mix.wav's failed creation.
  int openError() const { return mix_.openError(); }

 private:
  std::string directory_;
  bool realTime_;
  RealTimePacer pacer_;
  WavFile mix_;
  std::map<int32_t, std::unique_ptr<WavFile>> voices_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeWavFileOutput(const std::string& directory, bool realTime) {
  auto output = std::make_unique<WavFileOutput>(directory, realTime);
  if (const int error = output->openError()) {
    output.reset();
    errno = error;
    return nullptr;
  }
  return output;
}

}  // namespace brevanic::media
