/*
 * Runs a thread's message loop and passes each message through its filters first. Loops on one
 * thread form a chain: the constructor saves the loop registered before it and the destructor
 * restores that one, so they must be destroyed in reverse order.
 */
#include "window/message_loop.h"

#include <algorithm>

#include "window/input.h"
#include "window/message_queue.h"

namespace brevanic::window {

namespace {

thread_local MessageLoop* currentLoop = nullptr;

}  // namespace

MessageLoop::MessageLoop() : previous_(currentLoop) { currentLoop = this; }

MessageLoop::~MessageLoop() { currentLoop = previous_; }

MessageLoop* MessageLoop::forCurrentThread() { return currentLoop; }

// The loop does not own its filters, so a filter must be removed before it is destroyed if the
// loop still runs.
void MessageLoop::addMessageFilter(MessageFilter* filter) { filters_.push_back(filter); }

bool MessageLoop::removeMessageFilter(MessageFilter* filter) {
  auto it = std::find(filters_.begin(), filters_.end(), filter);
  if (it == filters_.end()) return false;
  filters_.erase(it);
  return true;
}

std::int32_t MessageLoop::run() {
  Message message;
  while (getMessage(message)) {
    bool consumed = false;
    // Newest first; a filter may remove itself (or others) while it runs.
    for (std::size_t i = filters_.size(); i > 0 && !consumed; --i)
      if (i <= filters_.size()) consumed = filters_[i - 1]->preTranslateMessage(message);
    if (consumed) continue;
    translateMessage(message);
    dispatchMessage(message);
  }
  return static_cast<std::int32_t>(message.wParam);
}

}  // namespace brevanic::window
