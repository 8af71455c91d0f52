// System time for class code: milliseconds since 1970 UTC, extrapolated from the tick count
// and compared with the wall clock at most once per 1000 elapsed milliseconds. It runs on
// smoothly through small corrections of the wall clock and takes the wall clock over only
// when the two differ by more than 2000 ms (so it steps back when the wall clock is set
// back that far). The tick count may wrap between two readings.
#pragma once

#include <cstdint>
#include <mutex>

namespace brevanic::platform {

class SystemTime {
 public:
  int64_t millis();

 private:
  std::mutex mutex_;
  bool has_base_ = false;
  int64_t base_ms_ = 0;
  uint32_t tick_at_base_ = 0;
  int64_t last_comparison_ms_ = 0;
};

}  // namespace brevanic::platform

extern "C" {
// The process's system time (one SystemTime), and the same in microseconds.
int64_t OPL_os_currentTimeMillis();
int64_t OPL_os_currentTimeMicros();
}
