/*
 * Keeps the table of roots and the queue for their changes together under one mutex, which the
 * methods ending in Locked expect to be held already. Each successful start adds a user, and the
 * last stop destroys the queue and empties the table. In between, a change is posted first and
 * then applied to the table.
 */
#include "files/root_events.h"

#include <algorithm>

#include "files/root_event_posts.h"
#include "upcall/process_queues.h"
#include "upcall/upcall_queue_list.h"

namespace brevanic::files {

namespace {

constexpr std::int32_t kStorageCardWords = upcall::kStorageCardQueue.capacity;
constexpr std::int32_t kStorageCardPriority = upcall::kStorageCardQueue.priority;

std::u16string withSlash(std::u16string text) {
  if (text.empty() || text.back() != u'/') text += u'/';
  return text;
}

}  // namespace

void RootEvents::addLocked(std::u16string name, std::u16string devicePath) {
  name = withSlash(std::move(name));
  devicePath = withSlash(std::move(devicePath));
  for (Root& root : roots_) {
    // A name is listed once: adding it again replaces its device path, even when the table is
    // full.
    if (root.name == name) {
      root.devicePath = std::move(devicePath);
      return;
    }
  }
  if (roots_.size() < kMaxRoots) roots_.push_back({std::move(name), std::move(devicePath)});
}

void RootEvents::removeLocked(const std::u16string& devicePath) {
  std::erase_if(roots_, [&](const Root& root) { return root.devicePath == devicePath; });
}

bool RootEvents::acquireQueueLocked() {
  if (queue_ == nullptr) {
    queue_ = upcall::OPL_upcall_createQueue(kStorageCardWords, kStorageCardPriority);
    if (queue_ == nullptr) return false;
  }
  ++users_;
  return true;
}

void RootEvents::stop() {
  std::lock_guard lock(mutex_);
  // A stop without a start is ignored, and with two users the first only lowers the count.
  if (users_ == 0 || --users_ > 0) return;
  upcall::OPL_upcall_destroyQueue(queue_);
  queue_ = nullptr;
  roots_.clear();
  enumerated_ = false;
}

void RootEvents::notifyRootChanged(std::int32_t change, std::u16string_view itemPath) {
  std::lock_guard lock(mutex_);
  if (queue_ == nullptr || itemPath.empty()) return;
  // Dropping the leading separator turns "\Storage Card" into "Storage Card/", used as both name
  // and device path.
  const std::u16string root = withSlash(std::u16string(itemPath.substr(1)));
  if (change == kEventRootAdded) {
    postRootAdded(*queue_, root, root);
    addLocked(root, root);
  } else {
    postRootRemoved(*queue_, root, root);
    removeLocked(root);
  }
}

RootEvents& processRootEvents() {
  static RootEvents events;
  return events;
}

}  // namespace brevanic::files
