// The process's clocks: a monotonic clock in microseconds and milliseconds, the 32-bit
// millisecond tick count that wraps at 2^32, and the wall clock.
//
// Tests can shift each clock by an offset and can stop time altogether (manual time), so
// that scheduler and run-loop tests count ticks instead of measuring wall time: in manual
// time the clocks move only when advance_time_us() is called, and every timed wait and
// alarm (platform/alarm.h) follows the manual clock. Change these settings only while
// nothing waits on the clock; production code never changes them.
#pragma once

#include <cstdint>

namespace brevanic::platform {

// Monotonic time since an arbitrary origin (CLOCK_MONOTONIC).
int64_t monotonic_us();
int64_t monotonic_ms();

// The millisecond tick count: the monotonic milliseconds truncated to 32 bits, so it wraps
// to 0 after 2^32 - 1. Differences taken modulo 2^32 give the elapsed milliseconds.
uint32_t tick_count();

// Wall-clock time in milliseconds since 1970-01-01 00:00 UTC (CLOCK_REALTIME).
int64_t wall_clock_ms();

// Offsets added to the clocks: the monotonic offset moves the monotonic clock and with it
// the tick count; the tick offset moves the tick count alone; the wall offset moves the
// wall clock alone.
void set_monotonic_offset_us(int64_t offset);
void set_tick_offset_ms(uint32_t offset);
void set_wall_offset_ms(int64_t offset);

// Manual time: the monotonic clock restarts at 0 (plus its offsets) and the wall clock at
// its current reading, and both stand still until advance_time_us() moves them together.
// Entering manual time again restarts it.
void enter_manual_time();
bool manual_time();
// Moves manual time forward by `delta_us` (>= 0) and rings, on the calling thread, every
// alarm that is then due; waits whose time-out has passed wake up.
void advance_time_us(int64_t delta_us);

// Back to real time with every offset 0.
void reset_clock_adjustments();

}  // namespace brevanic::platform
