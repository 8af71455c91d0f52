// System time for class code: milliseconds since 1970 UTC, extrapolated from the tick count
// and compared with the wall clock at most once per 1000 elapsed milliseconds. It runs on
// smoothly through small corrections of the wall clock and takes the wall clock over only
// when the two differ by more than 2000 ms (so it steps back when the wall clock is set
// back that far). The tick count may wrap between two readings.
//
// Between comparisons a reading takes no lock: the base it extrapolates from changes only at
// a comparison, which one thread at a time makes under the mutex, and a reader that meets one
// under way (the sequence odd or moved on) waits for the mutex and reads again. The mutex was
// half of what a record store's time stamp cost.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace brevanic::platform {

class SystemTime {
 public:
  int64_t millis();

 private:
  // The comparison, under mutex_.
  int64_t compare(uint32_t tick);

  std::mutex mutex_;
  // 0 before the first comparison; odd while a comparison writes the base below.
  std::atomic<uint32_t> sequence_{0};
  // The time at the tick of the last comparison, in two words (a 64-bit atomic takes a lock
  // on ARMv5).
  std::atomic<uint32_t> base_high_{0};
  std::atomic<uint32_t> base_low_{0};
  std::atomic<uint32_t> tick_at_base_{0};
};

}  // namespace brevanic::platform

extern "C" {
// The process's system time (one SystemTime), and the same in microseconds.
int64_t OPL_os_currentTimeMillis();
int64_t OPL_os_currentTimeMicros();
}
