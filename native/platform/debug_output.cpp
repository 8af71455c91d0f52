/*
 * Sends text to one process-wide descriptor, which starts as standard error and may be replaced by
 * the named log at the first write. The mutex covers opening, replacing and writing, so a
 * descriptor is never closed under another thread's write. The instance is never destroyed and
 * stays usable during exit.
 */
#include "platform/debug_output.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/descriptor_io.h"
#include "platform/named_output.h"
#include "platform/user_path.h"

namespace brevanic::platform {
namespace {

class DebugOutput {
 public:
  void write(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (!opened_)
      open_locked();
    // A named pipe's reader that went away fails the write, never the process.
    (void)write_all(fd_, text);  // nowhere left to report a loss
  }

  void reopen() {
    std::lock_guard lock(mutex_);
    if (fd_ != STDERR_FILENO)
      close(fd_);
    // If the reopening below finds no path or fails, output falls back to standard error instead
    // of the closed descriptor.
    fd_ = STDERR_FILENO;
    open_locked();
  }

 private:
  void open_locked() {
    // Set before the attempt, so a failed open is reported once and not retried at every write.
    opened_ = true;
    const char* path = std::getenv("BREVANIC_DEBUG_LOG");
    if (!path || !*path)
      return;
    std::string reason;
    const int fd = open_named_output(user_path(path), true, reason);
    if (fd >= 0) {
      fd_ = fd;
      return;
    }
    std::fprintf(stderr, "brevanic: cannot open the debug log %s: %s\n", path, reason.c_str());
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
