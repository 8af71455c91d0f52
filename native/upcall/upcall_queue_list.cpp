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
  std::erase_if(queues_, [&](const auto& other) { return other.get() == queue; });
}

bool UpcallQueueList::dispatchAll(const Consumer& consume) {
  std::lock_guard lock(mutex_);
  for (const std::unique_ptr<UpcallQueue>& queue : queues_) {
    while (!queue->empty()) {
      UpcallEventReader event(*queue);
      if (!consume(event))
        return false;
      event.commit();
    }
  }
  return true;
}

bool UpcallQueueList::pending() {
  std::lock_guard lock(mutex_);
  return std::any_of(queues_.begin(), queues_.end(),
                     [](const auto& queue) { return !queue->empty(); });
}

}  // namespace brevanic::upcall
