/*
 * Decodes an MPEG audio file held in memory by giving libmpg123 two callbacks that read and seek
 * in a byte span. A successful open fixes the output format, counts the length and returns to the
 * first frame; read and seek then move the one position kept by the library's handle. The span is
 * a view, so the file's bytes must outlive the decoder.
 */
#include "media/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>

namespace brevanic::media {

namespace {

bool libraryReady() {
  static const bool ready = mpg123_init() == MPG123_OK;
  return ready;
}

// Copies no more than is left and answers 0 at the end, which libmpg123 takes as the end of the
// file. With 1000 bytes, position 900 and a count of 4096, it gives 100 bytes, then 0.
ssize_t readMemory(void* handle, void* into, size_t count) {
  auto& memory = *static_cast<Mp3Decoder::Memory*>(handle);
  const int64_t left = static_cast<int64_t>(memory.bytes.size()) - memory.position;
  const size_t n = static_cast<size_t>(std::clamp<int64_t>(left, 0, static_cast<int64_t>(count)));
  std::memcpy(into, memory.bytes.data() + memory.position, n);
  memory.position += static_cast<int64_t>(n);
  return static_cast<ssize_t>(n);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
  auto& memory = *static_cast<Mp3Decoder::Memory*>(handle);
  int64_t to = offset;
  if (whence == SEEK_CUR) to += memory.position;
  if (whence == SEEK_END) to += static_cast<int64_t>(memory.bytes.size());
  // The end itself is a valid position; one outside the data fails and leaves the old position. In
  // 1000 bytes, SEEK_END with -128 goes to 872.
  if (to < 0 || to > static_cast<int64_t>(memory.bytes.size())) return -1;
  memory.position = to;
  return static_cast<off_t>(to);
}

}  // namespace

Mp3Decoder::~Mp3Decoder() {
  // A handle left by an open that failed part way is freed here too.
  if (handle_ != nullptr) {
    mpg123_close(handle_);
    mpg123_delete(handle_);
  }
}

bool Mp3Decoder::open(std::span<const uint8_t> file) {
  if (!libraryReady()) return false;
  memory_.bytes = file;
  handle_ = mpg123_new(nullptr, nullptr);
  if (handle_ == nullptr) return false;
  // ID3v2 tags are passed over by their size, never parsed: the library's parser took
  // seconds (a minute at 16 000 frames) over a tag of many small frames, on the VM thread.
  mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0);
  // 16-bit output only, at whatever rate and channel count the file has.
  mpg123_format_none(handle_);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_replace_reader_handle(handle_, readMemory, seekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(handle_, &memory_) != MPG123_OK)
    return false;
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) return false;
  // The format stays the first frame's: later frames are converted to it.
  mpg123_format_none(handle_);
  mpg123_format(handle_, rate, channels, MPG123_ENC_SIGNED_16);
  format_ = PcmFormat{static_cast<int32_t>(rate), 16, channels};
  // The scan reads through the file to count its frames, hence the seek back to 0 below. If it
  // fails, total_ stays -1 and the file can still open.
  if (mpg123_scan(handle_) == MPG123_OK) {
    const off_t length = mpg123_length(handle_);
    if (length >= 0) total_ = length;
  }
  return format_.valid() && mpg123_seek(handle_, 0, SEEK_SET) >= 0;
}

int32_t Mp3Decoder::read(std::span<uint8_t> out) {
  size_t done = 0;
  int answer;
  // A format notice that brings no samples is not the end, so the read is repeated. An error
  // answers 0, just as the end does.
  do {
    answer = mpg123_read(handle_, out.data(), out.size(), &done);
  } while (answer == MPG123_NEW_FORMAT && done == 0);
  return answer == MPG123_OK || answer == MPG123_DONE ? static_cast<int32_t>(done) : 0;
}

int64_t Mp3Decoder::seek(int64_t frame) {
  const off_t reached = mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET);
  return reached < 0 ? -1 : static_cast<int64_t>(reached);
}

}  // namespace brevanic::media
