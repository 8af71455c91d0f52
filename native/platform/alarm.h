// Alarms: a deadline on the monotonic clock (platform/clock.h) and an action that runs once
// when the clock reaches it.
//
// In real time one alarm thread rings every alarm; in manual time the thread that advances
// the clock rings the alarms that became due, and schedule() rings an alarm that is due
// already at once. The action runs with the alarm list locked, so it must be short, must
// not schedule or cancel any alarm and must not take a lock that is held around schedule()
// or cancel(). An alarm that has rung is no longer scheduled.
#pragma once

#include <cstdint>

namespace brevanic::platform {

class Alarm {
 public:
  using Action = void (*)(void* context);

  Alarm(Action action, void* context) : action_(action), context_(context) {}
  ~Alarm() { cancel(); }
  Alarm(const Alarm&) = delete;
  Alarm& operator=(const Alarm&) = delete;

  // Rings at `deadline_us` of the monotonic clock; replaces any deadline still pending.
  void schedule(int64_t deadline_us);
  // After cancel() returns the alarm is not scheduled and its action is not running.
  void cancel();

 private:
  friend class AlarmList;

  Action action_;
  void* context_;
  int64_t deadline_us_ = 0;
  Alarm* next_ = nullptr;
  bool scheduled_ = false;
};

// How many alarms are scheduled; tests use it to learn that a thread has begun a timed
// wait before they advance manual time.
int scheduled_alarm_count();

namespace detail {
// Called by the clock when manual time advances or real time resumes.
void ring_due_alarms();
void clock_mode_changed();
}  // namespace detail

}  // namespace brevanic::platform
