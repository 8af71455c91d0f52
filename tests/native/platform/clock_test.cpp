// The clocks under manual time and injected offsets, and system time across tick-count
// wrap-around and wall-clock steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "platform/clock.h"
#include "platform/system_time.h"

namespace brevanic::platform {
namespace {

class Clock : public ::testing::Test {
 protected:
  void TearDown() override { reset_clock_adjustments(); }
};

TEST_F(Clock, RealClocksUseTheirUnits) {
  int64_t seconds = static_cast<int64_t>(std::time(nullptr));
  EXPECT_NEAR(static_cast<double>(wall_clock_ms()), seconds * 1000.0, 2000.0);
  int64_t us = monotonic_us();
  int64_t ms = monotonic_ms();
  EXPECT_GE(ms, us / 1000);
  EXPECT_LE(ms, us / 1000 + 1000);
  EXPECT_LE(static_cast<uint32_t>(tick_count() - static_cast<uint32_t>(ms)), 1000u);
}

TEST_F(Clock, ManualTimeMovesOnlyWhenAdvanced) {
  enter_manual_time();
  int64_t wall = wall_clock_ms();
  EXPECT_EQ(monotonic_us(), 0);
  EXPECT_EQ(tick_count(), 0u);

  advance_time_us(1500);
  EXPECT_EQ(monotonic_us(), 1500);
  EXPECT_EQ(monotonic_ms(), 1);
  EXPECT_EQ(tick_count(), 1u);
  EXPECT_EQ(wall_clock_ms(), wall + 1);

  advance_time_us(2'000'000);
  EXPECT_EQ(monotonic_us(), 2'001'500);
  EXPECT_EQ(tick_count(), 2001u);
  EXPECT_EQ(wall_clock_ms(), wall + 2001);
}

TEST_F(Clock, OffsetsMoveTheirClocks) {
  enter_manual_time();
  int64_t wall = wall_clock_ms();
  set_monotonic_offset_us(7'000'000);
  EXPECT_EQ(monotonic_us(), 7'000'000);
  EXPECT_EQ(tick_count(), 7000u);
  EXPECT_EQ(wall_clock_ms(), wall);

  set_tick_offset_ms(5);
  EXPECT_EQ(monotonic_ms(), 7000);
  EXPECT_EQ(tick_count(), 7005u);

  set_wall_offset_ms(-3000);
  EXPECT_EQ(wall_clock_ms(), wall - 3000);
  EXPECT_EQ(monotonic_us(), 7'000'000);
}

TEST_F(Clock, TickCountWrapsAround) {
  enter_manual_time();
  set_tick_offset_ms(0xFFFFFFFFu - 4);
  uint32_t before = tick_count();
  EXPECT_EQ(before, 0xFFFFFFFBu);
  advance_time_us(10'000);
  uint32_t after = tick_count();
  EXPECT_EQ(after, 5u);
  EXPECT_EQ(static_cast<uint32_t>(after - before), 10u);
}

TEST_F(Clock, SystemTimeRunsOnAcrossTickWrap) {
  enter_manual_time();
  set_tick_offset_ms(0xFFFFFFFFu - 99);
  SystemTime time;
  int64_t start = time.millis();
  EXPECT_EQ(start, wall_clock_ms());
  for (int64_t elapsed : {50, 100, 150, 3000, 3100}) {
    advance_time_us((start + elapsed - time.millis()) * 1000);
    EXPECT_EQ(time.millis(), start + elapsed) << "after " << elapsed << " ms";
  }
}

TEST_F(Clock, SystemTimeFollowsOnlyLargeWallClockSteps) {
  enter_manual_time();
  SystemTime time;
  int64_t start = time.millis();

  // Within a second of the last comparison the wall clock is not read at all.
  set_wall_offset_ms(-5000);
  advance_time_us(500'000);
  EXPECT_EQ(time.millis(), start + 500);

  // Set back by one second: the comparison keeps the extrapolated time.
  set_wall_offset_ms(-1000);
  advance_time_us(500'000);
  EXPECT_EQ(time.millis(), start + 1000);

  // Set back by three seconds: the next comparison takes the wall clock.
  set_wall_offset_ms(-3000);
  advance_time_us(1'000'000);
  EXPECT_EQ(time.millis(), start + 2000 - 3000);
  advance_time_us(250'000);
  EXPECT_EQ(time.millis(), start - 750);
}

}  // namespace
}  // namespace brevanic::platform
