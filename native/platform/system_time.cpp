/*
 * Answers the time as a stored base plus the ticks since, and renews the base under the mutex once
 * it is 1000 ms old. Readers detect a renewal by the sequence number, which must be even and
 * unchanged around their reads of the base.
 */
#include "platform/system_time.h"

#include "platform/clock.h"

namespace brevanic::platform {

int64_t SystemTime::millis() {
  // Loaded before the tick is taken, so that the tick is not older than the base this sequence
  // stands for.
  const uint32_t seen = sequence_.load(std::memory_order_acquire);
  const uint32_t tick = tick_count();
  if (seen != 0 && (seen & 1) == 0) {
    const uint32_t at = tick_at_base_.load(std::memory_order_relaxed);
    const uint32_t high = base_high_.load(std::memory_order_relaxed);
    const uint32_t low = base_low_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    // Unsigned subtraction survives a wrap: from 4294967290 to 4 is 10 ticks.
    const uint32_t elapsed = tick - at;
    if (sequence_.load(std::memory_order_relaxed) == seen && elapsed < 1000) {
      return static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low) + elapsed;
    }
  }
  std::lock_guard lock(mutex_);
  // The tick is taken again under the mutex: one from before the wait could precede a base just
  // written, and the difference would wrap to a huge number.
  return compare(tick_count());
}

int64_t SystemTime::compare(uint32_t tick) {
  const uint32_t seen = sequence_.load(std::memory_order_relaxed);
  int64_t extrapolated = 0;
  if (seen != 0) {
    const uint64_t base = static_cast<uint64_t>(base_high_.load(std::memory_order_relaxed)) << 32 |
                          base_low_.load(std::memory_order_relaxed);
    const uint32_t elapsed = tick - tick_at_base_.load(std::memory_order_relaxed);
    extrapolated = static_cast<int64_t>(base) + elapsed;
    // Another thread compared meanwhile: its base is still fresh.
    if (elapsed < 1000) return extrapolated;
  }
  const int64_t wall = wall_clock_ms();
  const int64_t difference = wall - extrapolated;
  // A clock 1500 ms ahead is ignored and the old course goes on; one 2500 ms ahead or behind is
  // adopted.
  if (seen == 0 || difference > 2000 || difference < -2000) extrapolated = wall;
  // Odd while the base changes: a reader that meets it reads again under the mutex.
  sequence_.store(seen + 1, std::memory_order_relaxed);
  // Keeps the odd sequence ahead of the base words: a reader that saw a new word also finds the
  // sequence changed.
  std::atomic_thread_fence(std::memory_order_release);
  base_high_.store(static_cast<uint32_t>(static_cast<uint64_t>(extrapolated) >> 32),
                   std::memory_order_relaxed);
  base_low_.store(static_cast<uint32_t>(extrapolated), std::memory_order_relaxed);
  tick_at_base_.store(tick, std::memory_order_relaxed);
  sequence_.store(seen + 2, std::memory_order_release);
  return extrapolated;
}

}  // namespace brevanic::platform

int64_t OPL_os_currentTimeMillis() {
  // One shared instance, constructed on the first call, gives all callers the same base.
  static brevanic::platform::SystemTime system_time;
  return system_time.millis();
}

int64_t OPL_os_currentTimeMicros() { return OPL_os_currentTimeMillis() * 1000; }
