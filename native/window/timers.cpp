/*
 * Keeps the window timers in one list under its own mutex and turns due ones into WM_TIMER
 * messages when asked; nothing here runs in the background. setTimer wakes the window's thread so
 * that it looks at its timers again, nextTimerDeadlineUs gives the time of the next one, and
 * takeDueTimer makes the message. Each timer names the queue of its window's thread, so a thread
 * gets only its own.
 */
#include "window/timers.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "window/message_numbers.h"
#include "window/thread_queue.h"
#include "window/window_manager.h"

namespace brevanic::window {

namespace {

struct Timer {
  Hwnd window;
  std::uintptr_t id;
  std::int64_t periodMs;
  std::int64_t deadlineMs;
  // Compared by address and not dereferenced; the timer does not keep the queue alive.
  const detail::ThreadQueue* queue;
};

std::mutex timerMutex;
std::vector<Timer>& timers() {
  static auto* const instance = new std::vector<Timer>;
  return *instance;
}

}  // namespace

std::uintptr_t setTimer(Hwnd window, std::uintptr_t id, std::uint32_t elapseMs) {
  std::shared_ptr<detail::ThreadQueue> queue;
  {
    detail::WindowManager& m = detail::manager();
    std::lock_guard lock(m.mutex);
    const detail::WindowRecord* r = m.find(window);
    if (r == nullptr) return 0;
    // A shared reference, so that the queue can be woken after both locks are released.
    queue = r->queue;
  }
  const std::int64_t period = std::max<std::int64_t>(elapseMs, 1);
  {
    std::lock_guard lock(timerMutex);
    std::erase_if(timers(), [&](const Timer& t) { return t.window == window && t.id == id; });
    timers().push_back({window, id, period, platform::monotonic_ms() + period, queue.get()});
  }
  queue->wake();
  return id;
}

bool killTimer(Hwnd window, std::uintptr_t id) {
  std::lock_guard lock(timerMutex);
  return std::erase_if(timers(), [&](const Timer& t) { return t.window == window && t.id == id; }) >
         0;
}

std::uint32_t getTickCount() { return platform::tick_count(); }

namespace detail {

void forgetWindowTimers(Hwnd window) {
  std::lock_guard lock(timerMutex);
  std::erase_if(timers(), [&](const Timer& t) { return t.window == window; });
}

bool takeDueTimer(const ThreadQueue& queue, std::int64_t now, Message& out, bool remove) {
  std::lock_guard lock(timerMutex);
  Timer* due = nullptr;
  for (Timer& t : timers())
    if (t.queue == &queue && t.deadlineMs <= now && (due == nullptr || t.deadlineMs < due->deadlineMs))
      due = &t;
  if (due == nullptr) return false;
  out = Message{due->window, WM_TIMER, due->id, 0, platform::tick_count(), out.point};
  // Counted from now, not from the old deadline: a 100 ms timer due at 1000 but taken at 1350 is
  // next due at 1450.
  if (remove) due->deadlineMs = now + due->periodMs;
  return true;
}

std::int64_t nextTimerDeadlineUs(const ThreadQueue& queue) {
  std::int64_t next = std::numeric_limits<std::int64_t>::max();
  std::lock_guard lock(timerMutex);
  for (const Timer& t : timers())
    if (t.queue == &queue) next = std::min(next, t.deadlineMs);
  // -1 stands for no timer, which waitForWakeup takes as a wait without limit.
  return next == std::numeric_limits<std::int64_t>::max() ? -1 : next * 1000;
}

}  // namespace detail

}  // namespace brevanic::window
