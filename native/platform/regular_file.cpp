/*
 * Opens, reads and writes files only after checking that the opened descriptor is a regular file.
 * Reading and writing both go through open_regular_file, and errno carries the reason of a
 * failure, so it is saved across the calls that could change it.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/descriptor_io.h"

namespace brevanic::platform {

int open_regular_file(const char* path, int flags, mode_t mode) {
  // O_NONBLOCK keeps the open of a named pipe from waiting for its other end. The kind is then
  // checked on the descriptor, not the path, so the name cannot come to mean another file in
  // between.
  const int fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  struct stat status;
  int error = 0;
  if (::fstat(fd, &status) != 0)
    error = errno;
  else if (!S_ISREG(status.st_mode))
    error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
  else if ((flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    error = errno;
  if (error != 0) {
    ::close(fd);
    // close may have changed errno.
    errno = error;
    return -1;
  }
  return fd;
}

namespace {

// The whole regular file into `contents` (a string or a byte vector), as read_regular_file
// answers it.
template <typename Bytes>
bool read_whole(const std::string& path, std::size_t limit, Bytes& contents) {
  const int fd = open_regular_file(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  // One more than the file's length: the read that finds the end needs no larger buffer.
  struct stat status;
  std::size_t capacity = 4096;
  if (::fstat(fd, &status) == 0 && status.st_size > 0)
    capacity = static_cast<std::size_t>(status.st_size) + 1;
  // One byte past the limit tells a file that is too long from one that just fits; at SIZE_MAX the
  // sum would wrap to 0.
  const std::size_t most = limit < SIZE_MAX ? limit + 1 : limit;
  std::size_t used = 0;
  int error = 0;
  for (;;) {
    // With a limit of 100, a 500-byte file gets a 101-byte buffer, fills it and fails with EFBIG,
    // while a 100-byte file leaves one byte free and ends the loop. A file that outgrows its first
    // size has the buffer doubled.
    if (used == contents.size())
      contents.resize(std::min(std::max(capacity, used * 2), most));
    const Transfer read = read_full(fd, contents.data() + used, contents.size() - used);
    used += read.done;
    error = read.error;
    if (error != 0 || used < contents.size()) break;
    if (used > limit) {
      error = EFBIG;
      break;
    }
  }
  ::close(fd);
  contents.resize(error == 0 ? used : 0);
  errno = error;
  return error == 0;
}

}  // namespace

std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit) {
  std::string contents;
  if (!read_whole(path, limit, contents)) return std::nullopt;
  return contents;
}

bool read_regular_file(const std::string& path, std::size_t limit,
                       std::vector<std::uint8_t>& contents) {
  contents.clear();
  return read_whole(path, limit, contents);
}

bool write_private_file(const std::string& path, std::string_view contents) {
  const int fd = open_regular_file(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  // The mode given to open counts only for a new file; an existing one is narrowed here, before
  // any contents go in.
  bool written = ::fchmod(fd, 0600) == 0;
  int error = errno;
  if (written) {
    error = write_all(fd, contents).error;
    written = error == 0;
  }
  // A failed close counts as a failed write and leaves its own errno; after an earlier failure,
  // that first error is restored below.
  if (::close(fd) != 0 && written) return false;
  errno = error;
  return written;
}

}  // namespace brevanic::platform
