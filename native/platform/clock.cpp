/*
 * Reads the system clocks and, while a setting is in force, shifts or replaces their figures.
 * Readers test `adjusted`: when it is false they use clock_gettime alone, otherwise they combine
 * the settings under the mutex. Each setter changes its value and recomputes the flag within one
 * locked section. Entering, advancing and resetting manual time also notify the alarm list, once
 * that mutex is released.
 */
#include "platform/clock.h"

#include <time.h>

#include <atomic>
#include <mutex>

#include "platform/alarm.h"

namespace brevanic::platform {
namespace {

int64_t read_us(clockid_t id) {
  timespec ts;
  clock_gettime(id, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// `adjusted` is set while any setting differs from real time, so that production reads
// take no lock.
std::atomic<bool> adjusted{false};
// Kept apart from `adjusted`, which an offset alone also sets; manual_time() can thus answer
// without the settings mutex.
std::atomic<bool> manual_flag{false};

// The settings tests change.
struct Adjustments {
  std::mutex mutex;
  bool manual = false;
  int64_t manual_us = 0;
  int64_t manual_wall_start_ms = 0;
  int64_t monotonic_offset_us = 0;
  uint32_t tick_offset_ms = 0;
  int64_t wall_offset_ms = 0;

  // Call with the mutex held after every change. Setting an offset back to 0 restores the
  // lock-free reads only if the other settings are neutral too.
  void update_flag() {
    adjusted.store(manual || monotonic_offset_us != 0 || tick_offset_ms != 0 || wall_offset_ms != 0,
                   std::memory_order_release);
  }
};

Adjustments& adjustments() {
  static Adjustments instance;
  return instance;
}

}  // namespace

int64_t monotonic_us() {
  if (!adjusted.load(std::memory_order_acquire))
    return read_us(CLOCK_MONOTONIC);
  Adjustments& a = adjustments();
  std::lock_guard lock(a.mutex);
  return (a.manual ? a.manual_us : read_us(CLOCK_MONOTONIC)) + a.monotonic_offset_us;
}

int64_t monotonic_ms() {
  if (!adjusted.load(std::memory_order_acquire)) {
    // The same figure as monotonic_us() / 1000 without its 64-bit division, a library call
    // of a few hundred instructions on this processor, at every System.currentTimeMillis.
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  }
  return monotonic_us() / 1000;
}

uint32_t tick_count() {
  // This read already includes the monotonic offset and may take the settings mutex, so it must
  // come before the lock below, which is not recursive. The unsigned sum wraps: ticks 4294967290
  // with offset 10 give 4.
  uint32_t ticks = static_cast<uint32_t>(monotonic_ms());
  if (!adjusted.load(std::memory_order_acquire))
    return ticks;
  Adjustments& a = adjustments();
  std::lock_guard lock(a.mutex);
  return ticks + a.tick_offset_ms;
}

int64_t wall_clock_ms() {
  if (!adjusted.load(std::memory_order_acquire))
    return read_us(CLOCK_REALTIME) / 1000;
  Adjustments& a = adjustments();
  std::lock_guard lock(a.mutex);
  // The monotonic offset plays no part here: a start of 5000 ms and 2500 us of manual time give
  // 5002, whatever that offset is.
  int64_t wall = a.manual ? a.manual_wall_start_ms + a.manual_us / 1000 : read_us(CLOCK_REALTIME) / 1000;
  return wall + a.wall_offset_ms;
}

void set_monotonic_offset_us(int64_t offset) {
  Adjustments& a = adjustments();
  std::lock_guard lock(a.mutex);
  a.monotonic_offset_us = offset;
  a.update_flag();
}

void set_tick_offset_ms(uint32_t offset) {
  Adjustments& a = adjustments();
  std::lock_guard lock(a.mutex);
  a.tick_offset_ms = offset;
  a.update_flag();
}

void set_wall_offset_ms(int64_t offset) {
  Adjustments& a = adjustments();
  std::lock_guard lock(a.mutex);
  a.wall_offset_ms = offset;
  a.update_flag();
}

void enter_manual_time() {
  {
    Adjustments& a = adjustments();
    std::lock_guard lock(a.mutex);
    a.manual = true;
    a.manual_us = 0;
    a.manual_wall_start_ms = read_us(CLOCK_REALTIME) / 1000;
    a.update_flag();
    manual_flag.store(true, std::memory_order_release);
  }
  // Called outside the block because the alarm thread holds the list's lock while it reads the
  // clock, which takes the settings mutex. Holding that mutex here would take the two locks in the
  // opposite order and could deadlock.
  detail::clock_mode_changed();
}

bool manual_time() { return manual_flag.load(std::memory_order_acquire); }

void advance_time_us(int64_t delta_us) {
  {
    Adjustments& a = adjustments();
    std::lock_guard lock(a.mutex);
    if (!a.manual || delta_us <= 0)
      return;
    a.manual_us += delta_us;
  }
  // Ringing reads the clock again, so the settings mutex must be free by now.
  detail::ring_due_alarms();
}

void reset_clock_adjustments() {
  {
    Adjustments& a = adjustments();
    std::lock_guard lock(a.mutex);
    a.manual = false;
    a.manual_us = 0;
    a.monotonic_offset_us = 0;
    a.tick_offset_ms = 0;
    a.wall_offset_ms = 0;
    a.update_flag();
    manual_flag.store(false, std::memory_order_release);
  }
  detail::clock_mode_changed();
}

}  // namespace brevanic::platform
