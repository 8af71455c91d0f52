#include "platform/named_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace brevanic::platform {
namespace {

constexpr int kMostLinks = 40;
constexpr mode_t kNewFileMode = 0644;
constexpr std::size_t kLongestTemporaryStem = 100;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What kind of file is refused outright; empty for one that can be written.
std::string refusedKind(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISBLK(mode)) return "it is a block device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return {};
}

// The name a replacement writes: the path, or the file its symbolic links lead to (which
// need not exist yet). Empty, with the reason, when the links go round.
std::string replacedName(const std::string& path, std::string& reason) {
  std::string current = path;
  for (int hops = 0; hops < kMostLinks; ++hops) {
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
      reason = std::strerror(length < 0 ? errno : ENAMETOOLONG);
      return {};
    }
    target.resize(static_cast<std::size_t>(length));
    current = target.front() == '/' ? target : folderOf(current) + "/" + target;
  }
  reason = std::strerror(ELOOP);
  return {};
}

std::string folderProblem(const std::string& name) {
  const std::string folder = folderOf(name);
  struct stat status;
  if (::stat(folder.c_str(), &status) != 0) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    return "no folder " + folder + (missing ? "" : std::string(": ") + std::strerror(errno));
  }
  if (!S_ISDIR(status.st_mode)) return "no folder " + folder;
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "cannot write into " + folder + ": " + std::strerror(errno);
  return {};
}

// Opens what stands at the path for writing without waiting for a named pipe's reader;
// -1 with the reason when it cannot be written.
int openInPlace(const std::string& path, int flags, std::string& reason) {
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC,
                        kNewFileMode);
  if (fd < 0) {
    reason = errno == ENXIO ? "nothing reads the named pipe" : std::strerror(errno);
    return -1;
  }
  struct stat status;
  if (::fstat(fd, &status) != 0 || !(reason = refusedKind(status.st_mode)).empty()) {
    if (reason.empty()) reason = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string writeAndClose(int fd, std::string_view bytes) {
  const int error = write_all(fd, bytes);
  const int closed = ::close(fd) == 0 ? 0 : errno;
  if (error != 0) return std::strerror(error);
  if (closed != 0 && closed != EINTR) return std::strerror(closed);
  return {};
}

// A new file beside `name` for its replacement; -1 with the reason when none can be made.
int temporaryBeside(const std::string& name, std::string& temporary, std::string& reason) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = nameOf(name).substr(0, kLongestTemporaryStem);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folderOf(name) + "/." + stem + "." + std::to_string(::getpid()) + "." +
                std::to_string(counter++) + ".part";
    const int fd = ::open(temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) reason = std::strerror(errno);
      return fd;
    }
  }
  reason = std::strerror(EEXIST);
  return -1;
}

std::string replace(const std::string& path, std::string_view bytes) {
  std::string reason;
  const std::string name = replacedName(path, reason);
  if (name.empty()) return reason;
  struct stat before;
  const bool existed = ::lstat(name.c_str(), &before) == 0;
  std::string temporary;
  const int fd = temporaryBeside(name, temporary, reason);
  if (fd < 0) return reason;
  if (existed) ::fchmod(fd, before.st_mode & 07777);
  reason = writeAndClose(fd, bytes);
  // Only a regular file is renamed over: what took the name meanwhile is left alone.
  struct stat now;
  if (reason.empty() && ::lstat(name.c_str(), &now) == 0 && !S_ISREG(now.st_mode))
    reason = "it is no longer a regular file";
  if (reason.empty() && ::rename(temporary.c_str(), name.c_str()) != 0) reason = std::strerror(errno);
  if (!reason.empty()) ::unlink(temporary.c_str());
  return reason;
}

}  // namespace

std::string write_named_file(const std::string& path, std::string_view bytes) {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    std::string reason = refusedKind(status.st_mode);
    if (!reason.empty()) return reason;
    const int fd = openInPlace(path, 0, reason);
    return fd < 0 ? reason : writeAndClose(fd, bytes);
  }
  return replace(path, bytes);
}

std::string named_output_problem(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    return refusedKind(status.st_mode);
  std::string reason;
  const std::string name = replacedName(path, reason);
  return name.empty() ? reason : folderProblem(name);
}

int open_named_output(const std::string& path, bool append, std::string& reason) {
  return openInPlace(path, O_CREAT | (append ? O_APPEND : O_TRUNC), reason);
}

int write_all(int fd, std::string_view bytes) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (error == EPIPE) {
    // The signal the failed write raised is taken back, so it never reaches the process.
    const timespec now{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) == -1 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return error;
}

}  // namespace brevanic::platform
