#pragma once
// Read access to the stored and deflated entries of a ZIP archive (a JAR).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brevanic::tools {

class ZipArchive {
 public:
  // Reads the archive's central directory; false with a message in error when it is not a
  // readable ZIP archive.
  bool open(const std::string& path, std::string& error);

  // Entry names in directory order.
  const std::vector<std::string>& names() const { return names_; }
  // The uncompressed bytes of an entry, CRC-checked; false with a message in error.
  bool read(const std::string& name, std::vector<std::uint8_t>& bytes, std::string& error) const;
  bool contains(const std::string& name) const { return entries_.count(name) != 0; }

 private:
  struct Entry {
    std::uint16_t method;
    std::uint32_t crc, compressedSize, size, localOffset;
  };
  std::vector<std::uint8_t> data_;
  std::vector<std::string> names_;
  std::map<std::string, Entry> entries_;
};

}  // namespace brevanic::tools
