#include "window/message_queue.h"

#include "platform/clock.h"
#include "window/compositor.h"
#include "window/message_numbers.h"
#include "window/thread_queue.h"
#include "window/window_manager.h"

namespace brevanic::window {

namespace detail {

// Timers: what a thread takes once no message is waiting; its waits honour the
// earliest timer. A timer is due as of `nowMs`.
bool takeDueTimer(const ThreadQueue& queue, std::int64_t nowMs, Message& out, bool remove);
// The earliest timer's deadline on the monotonic clock in microseconds, -1 without one.
std::int64_t nextTimerDeadlineUs(const ThreadQueue& queue);
Point pointerPosition();

}  // namespace detail

namespace {

using detail::ThreadQueue;

Message makeMessage(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  return Message{window, message, wParam, lParam, platform::tick_count(),
                 detail::pointerPosition()};
}

std::shared_ptr<ThreadQueue> queueOfWindow(Hwnd window) {
  detail::WindowManager& m = detail::manager();
  std::lock_guard lock(m.mutex);
  const detail::WindowRecord* r = m.find(window);
  return r == nullptr ? nullptr : r->queue;
}

// The window that takes keys now (the focus window, else the active window) and its queue.
std::shared_ptr<ThreadQueue> queueOfFocus(Hwnd& window) {
  detail::WindowManager& m = detail::manager();
  std::lock_guard lock(m.mutex);
  window = m.focus != kNoWindow ? m.focus : m.active;
  const detail::WindowRecord* r = m.find(window);
  return r == nullptr ? nullptr : r->queue;
}

// A key message for the focus window, just taken from `queue`: true with its window set when
// the focus window is the calling thread's. Otherwise the message leaves this queue: it is
// dropped when no window has the focus (nor is active), or goes on to the focus window's
// thread.
bool routeToFocus(ThreadQueue& queue, Message& message, bool removed) {
  Hwnd window;
  const std::shared_ptr<ThreadQueue> target = queueOfFocus(window);
  if (target.get() == &queue) {
    message.window = window;
    return true;
  }
  Message taken = message;
  if (!removed) queue.takePosted(taken, true);
  if (target != nullptr) target->post(taken);
  return false;
}

// Takes the next message; waits for one when `wait` is set.
bool take(Message& out, bool remove, bool wait) {
  const std::shared_ptr<ThreadQueue>& queue = detail::currentQueue();
  for (;;) {
    queue->serveSent();
    // The clock is read before the posted messages are looked at, so that a WM_TIMER never
    // overtakes a message posted before its deadline passed.
    const std::int64_t now = platform::monotonic_ms();
    if (queue->takePosted(out, remove)) {
      if (out.window != detail::kFocusWindow || routeToFocus(*queue, out, remove)) return true;
      continue;
    }
    if (detail::paintDamage()) continue;
    if (detail::takeDueTimer(*queue, now, out, remove)) return true;
    if (!wait) return false;
    // The wait ends at the deadline itself: a wait for "the time left", counted from a
    // later reading of the clock, let a clock step in between (a test advancing manual
    // time) move the end past the deadline, and the thread slept through its timer.
    const std::int64_t deadline = detail::nextTimerDeadlineUs(*queue);
    if (deadline >= 0 && deadline <= platform::monotonic_us()) continue;  // due since read
    queue->waitForWakeup(deadline);
  }
}

}  // namespace

bool postMessage(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  const std::shared_ptr<ThreadQueue> queue = queueOfWindow(window);
  return queue != nullptr && queue->post(makeMessage(window, message, wParam, lParam));
}

namespace detail {

bool postNext(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  const std::shared_ptr<ThreadQueue> queue = queueOfWindow(window);
  return queue != nullptr && queue->post(makeMessage(window, message, wParam, lParam), true);
}

bool postToFocus(std::uint32_t message, WParam wParam, LParam lParam, char16_t character) {
  Hwnd window;
  const std::shared_ptr<ThreadQueue> queue = queueOfFocus(window);
  Message m = makeMessage(kFocusWindow, message, wParam, lParam);
  m.character = character;
  return queue != nullptr && queue->post(m);
}

}  // namespace detail

bool postThreadMessage(std::uintptr_t threadId, std::uint32_t message, WParam wParam,
                       LParam lParam) {
  const std::shared_ptr<ThreadQueue> queue = detail::queueOfThread(threadId);
  return queue != nullptr && queue->post(makeMessage(kNoWindow, message, wParam, lParam));
}

LResult sendMessage(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  const std::shared_ptr<ThreadQueue> target = queueOfWindow(window);
  if (target == nullptr) return 0;
  const std::shared_ptr<ThreadQueue>& self = detail::currentQueue();
  if (target == self) return detail::callProcedure(window, message, wParam, lParam);
  detail::SentMessage sent{makeMessage(window, message, wParam, lParam), self};
  if (!target->queueSent(&sent)) return 0;
  return self->awaitAnswer(sent);
}

bool getMessage(Message& out) {
  take(out, true, true);
  return out.message != WM_QUIT;
}

bool peekMessage(Message& out, bool remove) { return take(out, remove, false); }

void waitMessage() {
  Message ignored;
  take(ignored, false, true);
}

LResult dispatchMessage(const Message& message) {
  if (message.window == kNoWindow) return 0;
  return detail::callProcedure(message.window, message.message, message.wParam,
                               message.lParam);
}

void postQuitMessage(std::int32_t exitCode) {
  const std::shared_ptr<ThreadQueue>& queue = detail::currentQueue();
  queue->requestQuit(exitCode);
  queue->wake();
}

bool replyMessage(LResult result) { return detail::currentQueue()->replyCurrent(result); }

bool inSendMessage() { return detail::currentQueue()->handlingSent(); }

}  // namespace brevanic::window
