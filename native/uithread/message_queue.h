// The UI thread's message queue: any thread posts, the UI thread takes messages in order.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "uithread/window_message.h"

namespace brevanic::uithread {

class MessageQueue {
 public:
  void post(const WindowMessage& message);
  // Waits for the next message.
  WindowMessage take();
  // Drops every message waiting.
  void clear();

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<WindowMessage> messages_;
};

}  // namespace brevanic::uithread
