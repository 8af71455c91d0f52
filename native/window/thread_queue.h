// Inside the window system: the message queue of one thread, made on the thread's first
// use of the window system and closed when the thread ends.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/event.h"
#include "window/types.h"

namespace brevanic::window::detail {

class ThreadQueue;

// The window of a posted key message that goes to the window holding the focus when the
// message is taken (no real handle has the top bit set): a key typed ahead of one that
// moves the focus goes where the focus went, not where it was when the key was posted.
inline constexpr Hwnd kFocusWindow{0x80000000u};

// A message sent from another thread; it lives on the sender's stack until answered.
struct SentMessage {
  Message message;
  std::shared_ptr<ThreadQueue> sender;
  LResult result = 0;
  bool answered = false;  // under the sender's mutex
};

class ThreadQueue {
 public:
  explicit ThreadQueue(std::uintptr_t id) : id_(id) {}

  std::uintptr_t id() const { return id_; }

  // Any thread. False once the queue is closed. `first`: ahead of every message posted
  // before, the next one taken.
  bool post(const Message& message, bool first = false);
  // Any thread: queues a sent message; false once the queue is closed.
  bool queueSent(SentMessage* sent);
  // Wakes the owner so that it looks at its queue again (timers, damage).
  void wake() { wakeup_.set(); }

  // The owning thread only.
  // Handles every message sent to this thread so far.
  void serveSent();
  // Takes or reads the next posted message or the quit request.
  bool takePosted(Message& out, bool remove);
  // Waits for a wake-up, at most until the monotonic clock reaches `deadlineUs` when it is
  // not negative.
  void waitForWakeup(std::int64_t deadlineUs);
  void requestQuit(std::int32_t code);
  // Answers the message being handled now; false when none is or it was answered.
  bool replyCurrent(LResult result);
  bool handlingSent() const { return !handling_.empty(); }
  // Sender side of a send to another thread: waits for the answer, serving this thread's
  // sent messages meanwhile.
  LResult awaitAnswer(SentMessage& sent);
  // Answers every waiting sender with 0, drops the posted messages and refuses new ones.
  void close();

 private:
  struct Handling {
    SentMessage* sent;
    bool answered;
  };
  static void answer(SentMessage* sent, LResult result);

  const std::uintptr_t id_;
  std::mutex mutex_;
  platform::Event wakeup_{platform::Event::Reset::automatic};
  std::deque<Message> posted_;
  std::deque<SentMessage*> sent_;
  bool quit_ = false;
  std::int32_t quitCode_ = 0;
  bool closed_ = false;
  std::vector<Handling> handling_;  // the owning thread's, innermost last
};

// The calling thread's queue, made on first use.
const std::shared_ptr<ThreadQueue>& currentQueue();
// The open queue of a thread id, or null.
std::shared_ptr<ThreadQueue> queueOfThread(std::uintptr_t id);

}  // namespace brevanic::window::detail
