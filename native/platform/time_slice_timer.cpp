/*
 * Schedules one alarm per arm() call; the period and the enabled flag are atomic because expired
 * may run on another thread than the setters.
 */
#include "platform/time_slice_timer.h"

#include "platform/clock.h"

namespace brevanic::platform {

void TimeSliceTimer::set_time_slice(int64_t period_us) {
  // The division drops the remainder: 1500 becomes 1 ms, and 999 becomes 0, which arm() schedules
  // for the present moment.
  period_ms_.store(static_cast<int32_t>(period_us / 1000), std::memory_order_relaxed);
  enabled_.store(true, std::memory_order_release);
}

void TimeSliceTimer::disable() {
  enabled_.store(false, std::memory_order_release);
  alarm_.cancel();
}

void TimeSliceTimer::arm() {
  alarm_.schedule(monotonic_us() + int64_t{period_ms_.load(std::memory_order_relaxed)} * 1000);
}

void TimeSliceTimer::expired(void* self) {
  auto* timer = static_cast<TimeSliceTimer*>(self);
  if (!timer->enabled_.load(std::memory_order_acquire)) return;
  timer->reschedule_flag_.store(1, std::memory_order_release);
  if (timer->entry_limit_ != nullptr)
    timer->entry_limit_->store(0xFFFFFFFFu, std::memory_order_release);
}

}  // namespace brevanic::platform
