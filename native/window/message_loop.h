// The message loop of a thread with its chain of message filters. A filter sees every
// message the loop takes before it is translated and dispatched and may consume it;
// filters are asked newest first. One loop per thread is registered while it exists, so
// code that runs on the thread (a window's WM_CREATE) finds it to add itself as a filter.
// Nested loops (message boxes, menus) take and dispatch messages without the filters.
#pragma once

#include <cstdint>
#include <vector>

#include "window/types.h"

namespace brevanic::window {

class MessageFilter {
 public:
  virtual ~MessageFilter() = default;
  // True consumes the message.
  virtual bool preTranslateMessage(Message& message) = 0;
};

class MessageLoop {
 public:
  MessageLoop();
  ~MessageLoop();
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  // The loop registered on the calling thread, or null.
  static MessageLoop* forCurrentThread();

  void addMessageFilter(MessageFilter* filter);
  // False when the filter was not in the chain.
  bool removeMessageFilter(MessageFilter* filter);

  // Takes, filters, translates and dispatches messages until WM_QUIT; answers its code.
  std::int32_t run();

 private:
  std::vector<MessageFilter*> filters_;
  MessageLoop* previous_;
};

}  // namespace brevanic::window
