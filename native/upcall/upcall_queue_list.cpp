#include "upcall/upcall_queue_list.h"

#include <algorithm>
#include <new>

namespace brevanic::upcall {

UpcallQueue* UpcallQueueList::createQueue(int32_t capacity, int32_t priority) {
  if (capacity < 2)
    return nullptr;
  std::unique_ptr<UpcallQueue> queue;
  try {
    queue = std::make_unique<UpcallQueue>(capacity, priority, &wakeup_);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  auto place = std::find_if(queues_.begin(), queues_.end(), [&](const auto& other) {
    return other->priority() >= priority;
  });
  return queues_.insert(place, std::move(queue))->get();
}

void UpcallQueueList::destroyQueue(UpcallQueue* queue) {
  std::lock_guard lock(mutex_);
  auto place = std::find_if(queues_.begin(), queues_.end(),
                            [&](const auto& other) { return other.get() == queue; });
  if (place == queues_.end()) return;
  // The event dispatchAll is handing over may be this queue's: it frees it when done.
  if (dispatching_) retired_.push_back(std::move(*place));
  queues_.erase(place);
}

bool UpcallQueueList::dispatchAll(const Consumer& consume) {
  std::unique_lock lock(mutex_);
  dispatching_ = true;
  bool all = true;
  // The list may change while the lock is let go, so each event is taken from the first
  // queue that holds one; the queue in hand stays allocated until the end (retired_).
  for (;;) {
    auto next = std::find_if(queues_.begin(), queues_.end(),
                             [](const auto& queue) { return !queue->empty(); });
    if (next == queues_.end()) break;
    UpcallQueue& queue = **next;
    lock.unlock();
    UpcallEventReader event(queue);
    const bool taken = consume(event);
    if (taken) event.commit();
    lock.lock();
    if (!taken) {
      all = false;
      break;
    }
  }
  dispatching_ = false;
  retired_.clear();
  return all;
}

bool UpcallQueueList::pending() {
  std::lock_guard lock(mutex_);
  return std::any_of(queues_.begin(), queues_.end(),
                     [](const auto& queue) { return !queue->empty(); });
}

}  // namespace brevanic::upcall
