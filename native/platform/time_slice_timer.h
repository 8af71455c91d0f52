// The time-slice timer: armed one shot at a time, it stores 1 into the kernel's reschedule
// flag when its period has passed and then, when given one, all ones into the entry limit
// word (the limit the prologues of methods polling on entry compare sp with), which is all
// it ever does; compiled code polls the flag and the prologues call out at that limit.
// It rings on the alarm thread (platform/alarm.h), or in manual time on the thread that
// advances the clock, so tests fire it by advancing time.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/alarm.h"

namespace brevanic::platform {

class TimeSliceTimer {
 public:
  explicit TimeSliceTimer(std::atomic<uint32_t>& reschedule_flag,
                          std::atomic<uint32_t>* entry_limit = nullptr)
      : reschedule_flag_(reschedule_flag), entry_limit_(entry_limit),
        alarm_(&TimeSliceTimer::expired, this) {}

  // The period becomes `period_us` / 1000 whole milliseconds and the timer is enabled.
  void set_time_slice(int64_t period_us);
  // While disabled the timer stores nothing; a shot already armed is dropped.
  void disable();
  // One shot: the period from now on, replacing a shot still pending.
  void arm();

 private:
  static void expired(void* self);

  std::atomic<uint32_t>& reschedule_flag_;
  std::atomic<uint32_t>* entry_limit_;
  std::atomic<bool> enabled_{false};
  std::atomic<int32_t> period_ms_{0};
  Alarm alarm_;  // last, so it is cancelled before the members it uses go
};

}  // namespace brevanic::platform
