/*
 * Keeps one flag under a mutex and wakes waiters through a condition variable. Each wait ends in
 * take(), which reads the flag and, for an automatic event, clears it under the same lock, so one
 * set() cannot release two waiters. Timed waits use the condition variable's own time-out, or an
 * alarm in manual time.
 */
#include "platform/event.h"

#include <chrono>

#include "platform/alarm.h"
#include "platform/clock.h"

namespace brevanic::platform {

void Event::set() {
  std::lock_guard lock(mutex_);
  set_ = true;
  if (manual_reset_)
    changed_.notify_all();
  else
    changed_.notify_one();
}

void Event::reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool Event::take() {
  if (!set_)
    return false;
  if (!manual_reset_)
    set_ = false;
  return true;
}

void Event::wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return set_; });
  take();
}

namespace {

// In manual time a timed wait ends through an alarm that wakes the waiter; the alarm is
// scheduled before the waiter locks the event, as the alarm rules require.
struct ManualTimeout {
  std::mutex* mutex;
  std::condition_variable* changed;
  bool expired = false;

  static void ring(void* context) {
    auto* self = static_cast<ManualTimeout*>(context);
    std::lock_guard lock(*self->mutex);
    self->expired = true;
    self->changed->notify_all();
  }
};

}  // namespace

bool Event::wait_for(int32_t timeout_ms) {
  if (timeout_ms <= 0) {
    std::lock_guard lock(mutex_);
    return take();
  }
  // Widened first: 3000000 ms is 3000000000 us, past int32_t.
  return wait_until(monotonic_us() + int64_t{timeout_ms} * 1000);
}

bool Event::wait_until(int64_t deadline_us) {
  if (!manual_time()) {
    const int64_t left_us = deadline_us - monotonic_us();
    std::unique_lock lock(mutex_);
    if (left_us > 0)
      changed_.wait_for(lock, std::chrono::microseconds(left_us), [this] { return set_; });
    return take();
  }
  ManualTimeout timeout{&mutex_, &changed_};
  Alarm alarm(&ManualTimeout::ring, &timeout);
  alarm.schedule(deadline_us);
  std::unique_lock lock(mutex_);
  // The alarm may ring before this lock is taken; expired keeps that from being lost.
  changed_.wait(lock, [&] { return set_ || timeout.expired; });
  bool result = take();
  lock.unlock();
  // ring() locks mutex_, so the lock is released before the alarm is cancelled.
  alarm.cancel();
  return result;
}

}  // namespace brevanic::platform
