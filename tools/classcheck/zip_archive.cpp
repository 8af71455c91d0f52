#include "zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace brevanic::tools {

namespace {

std::uint32_t le(const std::vector<std::uint8_t>& d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | d[at + i];
  return v;
}

bool inflateRaw(const std::uint8_t* in, std::size_t inSize, std::vector<std::uint8_t>& out) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = const_cast<std::uint8_t*>(in);
  z.avail_in = static_cast<uInt>(inSize);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  bool ok = rc == Z_STREAM_END && z.total_out == out.size();
  inflateEnd(&z);
  return ok;
}

}  // namespace

bool ZipArchive::open(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  data_.assign(std::istreambuf_iterator<char>(in), {});
  const std::size_t n = data_.size();
  // The end record: the last signature within the 64 KB comment range.
  std::size_t end = std::string::npos;
  for (std::size_t i = n >= 22 ? n - 22 : 0; n >= 22; --i) {
    if (le(data_, i, 4) == 0x06054b50) {
      end = i;
      break;
    }
    if (i == 0 || n - i > 22 + 0xFFFF) break;
  }
  error = path + ": not a readable ZIP archive";
  if (end == std::string::npos) return false;
  std::uint32_t count = le(data_, end + 10, 2), size = le(data_, end + 12, 4),
                offset = le(data_, end + 16, 4);
  if (offset > end || size > end - offset) return false;
  std::size_t at = offset;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (at + 46 > end || le(data_, at, 4) != 0x02014b50) return false;
    Entry e{static_cast<std::uint16_t>(le(data_, at + 10, 2)), le(data_, at + 16, 4),
            le(data_, at + 20, 4), le(data_, at + 24, 4), le(data_, at + 42, 4)};
    std::size_t nameLength = le(data_, at + 28, 2), extra = le(data_, at + 30, 2),
                comment = le(data_, at + 32, 2);
    if (at + 46 + nameLength > end) return false;
    std::string name(data_.begin() + at + 46, data_.begin() + at + 46 + nameLength);
    names_.push_back(name);
    entries_[name] = e;
    at += 46 + nameLength + extra + comment;
  }
  error.clear();
  return true;
}

bool ZipArchive::read(const std::string& name, std::vector<std::uint8_t>& bytes,
                      std::string& error) const {
  auto it = entries_.find(name);
  error = name + ": damaged archive entry";
  if (it == entries_.end()) return false;
  const Entry& e = it->second;
  std::size_t at = e.localOffset;
  if (at > data_.size() || data_.size() - at < 30 || le(data_, at, 4) != 0x04034b50) return false;
  std::size_t start = at + 30 + le(data_, at + 26, 2) + le(data_, at + 28, 2);
  if (start > data_.size() || data_.size() - start < e.compressedSize) return false;
  if (e.size > (256u << 20)) return false;
  bytes.assign(e.size, 0);
  if (e.method == 0) {
    if (e.compressedSize != e.size) return false;
    std::copy_n(data_.begin() + start, e.size, bytes.begin());
  } else if (e.method != 8 || !inflateRaw(data_.data() + start, e.compressedSize, bytes)) {
    return false;
  }
  if (crc32(0, bytes.data(), static_cast<uInt>(bytes.size())) != e.crc) {
    error = name + ": bad CRC";
    return false;
  }
  error.clear();
  return true;
}

}  // namespace brevanic::tools
