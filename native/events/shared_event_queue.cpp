/*
 * Keeps the process's one registered queue behind a mutex that also serialises ring writes. Until
 * attach has run, post drops its words. Each put builds a fresh EventRing from the queue's fields
 * and signals the queue only once the word is in.
 */
#include "events/shared_event_queue.h"

#include "image_layout.h"
#include "kernel/threads/waitable_event.h"
#include "layout/object_layout.h"

namespace brevanic::events {

namespace q = image::com_vorx_midp_NativeEventQueue;

EventRing ringOf(kernel::Address queue) {
  return {kernel::at<std::int32_t>(kernel::wordAt(queue + q::kField_data)),
          kernel::at<std::int32_t>(queue + q::kField_writeIndex),
          kernel::at<std::int32_t>(queue + q::kField_readIndex)};
}

void SharedEventQueue::attach(kernel::Address queue) {
  // Cached before queue_ is set, so a post that sees the queue also finds its slots.
  kernel::wordAt(queue + q::kField_data) =
      kernel::wordAt(queue + q::kField_events) + kernel::kArrayElementsOffset;
  std::lock_guard hold(writers_);
  queue_ = queue;
}

void SharedEventQueue::detach() {
  std::lock_guard hold(writers_);
  queue_ = 0;
}

kernel::Address SharedEventQueue::attached() {
  std::lock_guard hold(writers_);
  return queue_;
}

bool SharedEventQueue::post(std::int32_t word) {
  std::lock_guard hold(writers_);
  if (queue_ == 0 || !ringOf(queue_).put(word)) return false;
  // Signalled under the lock, so detach cannot return between the put and its signal.
  kernel::signalFromAnyThread(queue_);
  return true;
}

bool SharedEventQueue::putFromClassSide(kernel::Address queue, std::int32_t word) {
  {
    std::lock_guard hold(writers_);
    if (!ringOf(queue).put(word)) return false;
  }
  kernel::signal(queue);
  return true;
}

SharedEventQueue& processEventQueue() {
  static SharedEventQueue queue;
  return queue;
}

}  // namespace brevanic::events
