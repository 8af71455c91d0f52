/*
 * A mutex-guarded first-in, first-out queue: post appends under the lock and wakes one waiter,
 * take sleeps until something is there, and clear leaves a sleeping taker waiting.
 */
#include "uithread/message_queue.h"

namespace brevanic::uithread {

void MessageQueue::post(const WindowMessage& message) {
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
  }
  posted_.notify_one();
}

WindowMessage MessageQueue::take() {
  std::unique_lock lock(mutex_);
  posted_.wait(lock, [this] { return !messages_.empty(); });
  const WindowMessage message = messages_.front();
  messages_.pop_front();
  return message;
}

void MessageQueue::clear() {
  std::lock_guard lock(mutex_);
  messages_.clear();
}

}  // namespace brevanic::uithread
