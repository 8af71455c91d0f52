#include "platform/named_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/descriptor_io.h"

namespace brevanic::platform {
namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr std::size_t kLongestTemporaryStem = 100;
constexpr int kOpenFlags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with repeated slashes and "." steps taken out, as the kernel reads it.
std::string plainPath(const std::string& path) {
  std::string plain;
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view step(path.data() + at, end - at);
    if (!step.empty() && step != ".") {
      plain += '/';
      plain += step;
    }
    at = end + 1;
  }
  return path.front() == '/' ? plain : plain.substr(1);
}

// The descriptor a name of the process's own descriptors stands for; -1 for any other name.
int descriptorNamed(const std::string& path) {
  if (path.empty()) return -1;
  const std::string plain = plainPath(path);
  if (plain == "/dev/stdin") return 0;
  if (plain == "/dev/stdout") return 1;
  if (plain == "/dev/stderr") return 2;
  const std::string prefixes[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/",
                                  "/proc/" + std::to_string(::getpid()) + "/fd/"};
  for (const std::string& prefix : prefixes) {
    if (plain.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string number = plain.substr(prefix.size());
    // The kernel's own reading: decimal digits, no leading zero.
    if (number.empty() || number.size() > 9 || (number.size() > 1 && number[0] == '0') ||
        number.find_first_not_of("0123456789") != std::string::npos)
      return -1;
    return std::stoi(number);
  }
  return -1;
}

std::string descriptorText(int fd) {
  static const char* const kStandard[] = {"standard input", "standard output", "standard error"};
  return fd < 3 ? kStandard[fd] : "descriptor " + std::to_string(fd);
}

// Why the descriptor cannot take the bytes; empty when it can.
std::string descriptorProblem(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return descriptorText(fd) + " is not open";
  if ((flags & O_ACCMODE) == O_RDONLY) return descriptorText(fd) + " is not open for writing";
  // What the runtime opened for itself (the instance's lock, its files) is no output.
  if (::fcntl(fd, F_GETFD) & FD_CLOEXEC) return descriptorText(fd) + " is the runtime's own";
  return {};
}

// What kind of file is refused outright; empty for one that can be written.
std::string refusedKind(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISBLK(mode)) return "it is a block device";
  if (S_ISSOCK(mode)) return "it is a socket";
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

// Opens the path with the kernel's own reading of it (`flags` add O_NOFOLLOW where the name
// is no link, O_CREAT, O_TRUNC or O_APPEND) without waiting for a named pipe's reader, and
// refuses what turned out to be no file to write; -1 with the reason when it cannot be
// written.
int openWritable(const std::string& path, int flags, std::string& reason) {
  const int fd = ::open(path.c_str(), flags | kOpenFlags, kNewFileMode);
  if (fd < 0) {
    const int error = errno;
    struct stat status;
    const bool known = ::stat(path.c_str(), &status) == 0;
    if (error == ENXIO && known && S_ISFIFO(status.st_mode))
      reason = "nothing reads the named pipe";
    else if (!known || (reason = refusedKind(status.st_mode)).empty())
      reason = error == ELOOP && (flags & O_NOFOLLOW) ? "it became a symbolic link while it was opened"
                                                      : std::strerror(error);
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
  const int error = write_all(fd, bytes).error;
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

// A regular file or a new name replaced whole through a new file renamed over it.
std::string replace(const std::string& name, std::string_view bytes) {
  struct stat before;
  const bool existed = ::lstat(name.c_str(), &before) == 0;
  std::string temporary, reason;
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

// How the bytes reach a name.
enum class Route { descriptor, replace, open };

// The route for `path`: through its descriptor (`fd`), a replacement, or an open with
// `flags` (O_NOFOLLOW unless the kernel is to follow a link); empty reason when it can go.
Route routeOf(const std::string& path, bool stream, int& fd, int& flags, std::string& reason) {
  fd = descriptorNamed(path);
  if (fd >= 0) {
    reason = descriptorProblem(fd);
    return Route::descriptor;
  }
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
    flags |= O_NOFOLLOW | O_CREAT;
    return stream ? Route::open : Route::replace;
  }
  if (S_ISLNK(status.st_mode)) {
    // The kernel follows the link and makes a file it leads to that is not there yet.
    flags |= O_CREAT;
    return Route::open;
  }
  reason = refusedKind(status.st_mode);
  flags |= O_NOFOLLOW;
  return Route::open;
}

}  // namespace

std::string write_named_file(const std::string& path, std::string_view bytes) {
  int fd = -1, flags = O_TRUNC;
  std::string reason;
  const Route route = routeOf(path, false, fd, flags, reason);
  if (!reason.empty()) return reason;
  if (route == Route::replace) return replace(path, bytes);
  if (route == Route::descriptor) {
    // What the process wrote to the stream before comes first.
    if (fd == STDOUT_FILENO) std::fflush(stdout);
    const int error = write_all(fd, bytes).error;
    return error == 0 ? std::string() : std::strerror(error);
  }
  fd = openWritable(path, flags, reason);
  return fd < 0 ? reason : writeAndClose(fd, bytes);
}

std::string named_output_problem(const std::string& path) {
  const int fd = descriptorNamed(path);
  if (fd >= 0) return descriptorProblem(fd);
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return folderProblem(path);
  if (!S_ISLNK(status.st_mode)) return refusedKind(status.st_mode);
  // A link is the kernel's to follow: what it refuses, or what it leads to.
  if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  if (!refusedKind(status.st_mode).empty()) return refusedKind(status.st_mode);
  if (S_ISREG(status.st_mode) && ::access(path.c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

int open_named_output(const std::string& path, bool append, std::string& reason) {
  int fd = -1, flags = append ? O_APPEND : O_TRUNC;
  reason.clear();
  const Route route = routeOf(path, true, fd, flags, reason);
  if (!reason.empty()) return -1;
  if (route == Route::descriptor) {
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) reason = std::strerror(errno);
    return copy;
  }
  return openWritable(path, flags, reason);
}

}  // namespace brevanic::platform
