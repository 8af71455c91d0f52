#include "platform/debug_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace brevanic::platform {
namespace {

class DebugOutput {
 public:
  void write(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (!opened_)
      open_locked();
    while (!text.empty()) {
      ssize_t written = ::write(fd_, text.data(), text.size());
      if (written < 0 && errno == EINTR)
        continue;
      if (written <= 0)
        return;  // nowhere left to report the loss
      text.remove_prefix(static_cast<size_t>(written));
    }
  }

  void reopen() {
    std::lock_guard lock(mutex_);
    if (fd_ != STDERR_FILENO)
      close(fd_);
    fd_ = STDERR_FILENO;
    open_locked();
  }

 private:
  void open_locked() {
    opened_ = true;
    const char* path = std::getenv("BREVANIC_DEBUG_LOG");
    if (!path || !*path)
      return;
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      fd_ = fd;
      return;
    }
    std::fprintf(stderr, "brevanic: cannot open the debug log %s: %s\n", path, std::strerror(errno));
  }

  std::mutex mutex_;
  bool opened_ = false;
  int fd_ = STDERR_FILENO;
};

DebugOutput& output() {
  static DebugOutput* instance = new DebugOutput;
  return *instance;
}

}  // namespace

void debug_write(std::string_view text) { output().write(text); }

void reopen_debug_output() { output().reopen(); }

void trace_write(std::string_view text) {
  const char* setting = std::getenv("BREVANIC_TRACE");
  if (setting != nullptr && *setting != '\0') output().write(text);
}

}  // namespace brevanic::platform
