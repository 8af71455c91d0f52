#pragma once
// The swap file of a suite compile: records appended one after another, read back by their
// place. The file is made empty when opened and is deleted when the object goes, however the
// compile ended. Failures are SwapFileError with the file's name and the system's reason.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace brevanic::suites {

class SwapFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SwapFile {
 public:
  // Creates the file at path (and its folder when missing), or truncates it, readable and
  // writable by its owner only. Errors call it name (the path the suite's side knows).
  SwapFile(std::string path, std::string name);
  ~SwapFile();
  SwapFile(const SwapFile&) = delete;
  SwapFile& operator=(const SwapFile&) = delete;

  struct Place {
    std::uint64_t offset;
    std::uint32_t size;
  };
  // Writes the record at the end of the file.
  Place append(std::span<const std::uint8_t> record);
  std::vector<std::uint8_t> read(Place place) const;

 private:
  [[noreturn]] void fail(const char* what) const;

  std::string path_, name_;
  int fd_ = -1;
  std::uint64_t end_ = 0;
};

}  // namespace brevanic::suites
