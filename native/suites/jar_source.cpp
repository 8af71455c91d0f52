#include "suites/jar_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor_io.h"
#include "platform/regular_file.h"
#include "suites/jar_error.h"

namespace brevanic::suites {

void MemorySource::readAt(std::uint64_t offset, std::uint8_t* to, std::size_t count) const {
  if (offset > bytes_.size() || bytes_.size() - offset < count) JarError::endOfFile();
  if (count > 0) std::memcpy(to, bytes_.data() + offset, count);
}

FileSource::FileSource(const std::string& path) {
  fd_ = platform::open_regular_file(path.c_str(), O_RDONLY);
  struct stat st{};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    if (fd_ >= 0) ::close(fd_);
    JarError::io("");
  }
  length_ = st.st_size;
}

FileSource::~FileSource() { ::close(fd_); }

void FileSource::readAt(std::uint64_t offset, std::uint8_t* to, std::size_t count) const {
  const platform::Transfer read =
      platform::read_full(fd_, to, count, static_cast<std::int64_t>(offset));
  if (read.error != 0) JarError::io(std::strerror(read.error));
  if (read.done < count) JarError::endOfFile();
}

}  // namespace brevanic::suites
