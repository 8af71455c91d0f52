/*
 * Waits on a thread of its own for folders to appear in or vanish from the root, and reports those
 * whose names are on the card list. The constructor sets up the inotify watch and a stop pipe,
 * then starts the thread; the destructor writes to the pipe to end it. The report function runs on
 * the watcher's thread, not on the creator's.
 */
#include "uithread/card_watcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "system/text_conversion.h"

namespace brevanic::uithread {

CardWatcher::CardWatcher(const std::string& rootFolder, std::vector<std::string> cardNames,
                         std::function<void(Change, const std::u16string&)> report)
    : cardNames_(std::move(cardNames)), report_(std::move(report)) {
  inotify_ = inotify_init1(IN_CLOEXEC);
  if (inotify_ < 0) return;
  if (inotify_add_watch(inotify_, rootFolder.c_str(),
                        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR) < 0 ||
      pipe(stopPipe_) != 0) {
    // inotify_ goes back to -1 so that watching() answers false; no thread has started yet.
    close(inotify_);
    inotify_ = -1;
    return;
  }
  thread_ = std::thread([this] { run(); });
}

CardWatcher::~CardWatcher() {
  if (thread_.joinable()) {
    const char stop = 0;
    [[maybe_unused]] const ssize_t n = write(stopPipe_[1], &stop, 1);
    // The thread must have ended before the descriptors it polls are closed.
    thread_.join();
  }
  for (int fd : {inotify_, stopPipe_[0], stopPipe_[1]}) {
    if (fd >= 0) close(fd);
  }
}

void CardWatcher::run() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    // Looked at before the inotify events, so a stop wins over changes still unread.
    if (fds[1].revents != 0) return;
    const ssize_t length = read(inotify_, buffer, sizeof buffer);
    if (length <= 0) continue;
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      // Records vary in length with the name, and stepping on here lets each continue below reach
      // the next one.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_ISDIR) == 0 || event->len == 0) continue;
      const std::string name(event->name);
      if (std::find(cardNames_.begin(), cardNames_.end(), name) == cardNames_.end()) continue;
      const bool added = (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
      const std::optional<std::u16string> path = system::utf8ToUtf16Exact("\\" + name);
      if (path) report_(added ? Change::added : Change::removed, *path);
    }
  }
}

}  // namespace brevanic::uithread
