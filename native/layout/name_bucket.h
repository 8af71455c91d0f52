// The bucket byte strings of the name tables, as the image builder writes them and every
// reader walks them: entries of a length prefix (7-bit groups, most significant first, bit 7
// set on the last prefix byte) and that many bytes, ended by a 0 byte. One walk for the
// compiler's tables, the suite linker's views of the image's tables and the kernel's names
// of image members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace brevanic::kernel {

// Walks the entries of a bucket. Running off the end counts as the terminator, so a damaged
// bucket can never be read past.
class BucketCursor {
 public:
  explicit BucketCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // The next entry, or false at the terminator.
  bool next(std::span<const std::uint8_t>& entry) {
    std::size_t length = 0;
    for (;;) {
      if (pos_ >= bytes_.size()) return false;
      const std::uint8_t b = bytes_[pos_++];
      if (b == 0 && length == 0) return false;
      if (length > (1u << 24)) return false;
      length = length << 7 | (b & 0x7F);
      if (b & 0x80) break;
    }
    if (length > bytes_.size() - pos_) return false;
    entry = bytes_.subspan(pos_, length);
    pos_ += length;
    return true;
  }
  // The offset of the terminator once next() returned false.
  std::size_t position() const { return pos_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// A bucket of the class image, which lies in memory with no length beside it: its entries up
// to and including the terminator (empty for an empty bucket).
inline std::span<const std::uint8_t> imageBucket(const std::uint8_t* start) {
  const std::uint8_t* p = start;
  while (*p != 0) {
    std::uint32_t length = 0;
    for (;;) {
      const std::uint8_t b = *p++;
      length = length << 7 | (b & 0x7F);
      if (b & 0x80) break;
    }
    p += length;
  }
  if (p == start) return {};
  return {start, static_cast<std::size_t>(p + 1 - start)};
}

// Entry `position` (from 1) of a bucket, or empty.
inline std::span<const std::uint8_t> bucketEntry(std::span<const std::uint8_t> bucket,
                                                 std::uint32_t position) {
  BucketCursor cursor(bucket);
  std::span<const std::uint8_t> entry;
  for (std::uint32_t i = 1; cursor.next(entry); ++i)
    if (i == position) return entry;
  return {};
}

}  // namespace brevanic::kernel
