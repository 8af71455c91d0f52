// The WAV-file output: the mixed output in mix.wav and each voice's bytes in voice-N.wav of
// one directory, the headers' sizes brought up to date after every write so the files are
// complete whenever they are read.
#include <unistd.h>

#include <cstring>
#include <string>
#include <map>

#include "media/audio_output.h"
#include "media/real_time_pacer.h"
#include "platform/descriptor_io.h"
#include "platform/named_output.h"

namespace brevanic::media {

namespace {

void putLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A WAV file being written: a 44-byte header, then the data.
class WavFile {
 public:
  WavFile(const std::string& path, const PcmFormat& format) {
    fd_ = platform::open_named_output(path, false, openFailure_);
    if (fd_ < 0) return;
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

  // Why the file could not be opened; empty when it was.
  const std::string& openFailure() const { return openFailure_; }

  void append(const void* bytes, size_t count) {
    if (fd_ < 0 || count == 0) return;
    writeAll(bytes, count);
    data_ += static_cast<uint32_t>(count);
    sizes();
  }

 private:
  void writeAll(const void* bytes, size_t count) {
    (void)platform::write_all(fd_, bytes, count);
  }
  void sizes() {
    uint8_t word[4];
    putLe(word, 36 + data_, 4);
    (void)platform::write_all(fd_, word, 4, 4);
    putLe(word, data_, 4);
    (void)platform::write_all(fd_, word, 4, 40);
  }

  int fd_ = -1;
  std::string openFailure_;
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
  // Why mix.wav could not be opened; empty when it was.
  const std::string& openFailure() const { return mix_.openFailure(); }

 private:
  std::string directory_;
  bool realTime_;
  RealTimePacer pacer_;
  WavFile mix_;
  std::map<int32_t, std::unique_ptr<WavFile>> voices_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeWavFileOutput(const std::string& directory, bool realTime,
                                               std::string* failure) {
  auto output = std::make_unique<WavFileOutput>(directory, realTime);
  if (!output->openFailure().empty()) {
    if (failure != nullptr) *failure = output->openFailure();
    return nullptr;
  }
  return output;
}

}  // namespace brevanic::media
