#include "suites/swap_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/instance_directory.h"

namespace brevanic::suites {

SwapFile::SwapFile(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t n = ::pwrite(fd_, record.data() + done, record.size() - done, off_t(end_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      fail("cannot write");
    }
    done += std::size_t(n);
  }
  end_ += record.size();
  return place;
}

std::vector<std::uint8_t> SwapFile::read(Place place) const {
  std::vector<std::uint8_t> bytes(place.size);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, off_t(place.offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      fail("cannot read");
    }
    done += std::size_t(n);
  }
  return bytes;
}

}  // namespace brevanic::suites
