/*
 * Tries an exclusive flock without waiting and keeps the descriptor open while the mutex is held.
 */
#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/path_text.h"

namespace brevanic::platform {

NamedMutex::NamedMutex(const std::string& directory, std::string_view name) {
  // The name must stay a single file name inside the directory.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
    error_ = EINVAL;
    return;
  }
  const std::string file = join_path(directory, std::string(name) + ".lock");
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  int result;
  do
    result = flock(fd, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result == 0) {
    fd_ = fd;
    outcome_ = Outcome::created;
    return;
  }
  // Another holder is an outcome, not a failure, so error_ stays 0.
  if (errno == EWOULDBLOCK)
    outcome_ = Outcome::existed_already;
  else
    error_ = errno;
  close(fd);
}

NamedMutex::~NamedMutex() {
  // Closing drops the lock; the file stays, since unlinking it could let two processes lock
  // different files.
  if (fd_ >= 0)
    close(fd_);
}

}  // namespace brevanic::platform
