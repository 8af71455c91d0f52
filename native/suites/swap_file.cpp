/*
 * Keeps records in a file that the constructor opens empty and the destructor deletes. append
 * writes at the tracked end and returns the offset and size that read needs to fetch the same
 * bytes. Failures end in fail, which turns errno into an exception.
 */
#include "suites/swap_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/descriptor_io.h"
#include "platform/instance_directory.h"

namespace brevanic::suites {

SwapFile::SwapFile(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // Only a missing folder is worth a second try; other errors go on to the throw below.
  if (fd_ < 0 && errno == ENOENT) {
    // The base folder is made when missing, as the application manager makes it.
    platform::create_directory_tree(std::filesystem::path(path_).parent_path());
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  }
  if (fd_ < 0) fail("cannot open");
}

SwapFile::~SwapFile() {
  ::close(fd_);
  ::unlink(path_.c_str());
}

void SwapFile::fail(const char* what) const {
  throw SwapFileError("swap file " + name_ + ": " + what + ": " + std::strerror(errno));
}

SwapFile::Place SwapFile::append(std::span<const std::uint8_t> record) {
  const Place place{end_, static_cast<std::uint32_t>(record.size())};
  // end_ moves only when the write reports no error, so the next append writes over a failed
  // record.
  if (const int error = platform::write_all(fd_, record.data(), record.size(), end_).error) {
    // fail takes its reason from errno, so the returned code is put there first.
    errno = error;
    fail("cannot write");
  }
  end_ += record.size();
  return place;
}

std::vector<std::uint8_t> SwapFile::read(Place place) const {
  std::vector<std::uint8_t> bytes(place.size);
  const platform::Transfer read = platform::read_full(fd_, bytes.data(), bytes.size(), place.offset);
  if (read.error != 0 || read.done < bytes.size()) {
    // A record the file ends before is as damaged as one that cannot be read.
    errno = read.error != 0 ? read.error : EIO;
    fail("cannot read");
  }
  return bytes;
}

}  // namespace brevanic::suites
