#include "platform/system_time.h"

#include "platform/clock.h"

namespace brevanic::platform {

int64_t SystemTime::millis() {
  std::lock_guard lock(mutex_);
  uint32_t tick = tick_count();
  int64_t extrapolated = 0;
  if (has_base_) {
    base_ms_ += static_cast<uint32_t>(tick - tick_at_base_);
    tick_at_base_ = tick;
    extrapolated = base_ms_;
    if (extrapolated - last_comparison_ms_ < 1000)
      return extrapolated;
  }
  int64_t wall = wall_clock_ms();
  int64_t difference = wall - extrapolated;
  if (!has_base_ || difference > 2000 || difference < -2000) {
    has_base_ = true;
    base_ms_ = wall;
    tick_at_base_ = tick;
    extrapolated = wall;
  }
  last_comparison_ms_ = extrapolated;
  return extrapolated;
}

}  // namespace brevanic::platform

int64_t OPL_os_currentTimeMillis() {
  static brevanic::platform::SystemTime system_time;
  return system_time.millis();
}

int64_t OPL_os_currentTimeMicros() { return OPL_os_currentTimeMillis() * 1000; }
