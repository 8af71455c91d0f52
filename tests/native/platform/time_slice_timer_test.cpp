// The time-slice timer fires once per arming after its period, and never while it is not
// armed or disabled.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/alarm.h"
#include "platform/clock.h"
#include "platform/time_slice_timer.h"

namespace brevanic::platform {
namespace {

// Moves a manual clock and reads the flag that the timer sets to 1, so the fixture's tests check
// exact microseconds without sleeping. Manual time starts before a timer is armed, and the clock
// adjustments are reset after each test. The flag stays 1 until a test clears it. The last test
// stands outside the fixture and waits on the real clock.
class TimeSlice : public ::testing::Test {
 protected:
  void SetUp() override { enter_manual_time(); }
  void TearDown() override { reset_clock_adjustments(); }

  std::atomic<uint32_t> flag{0};
  TimeSliceTimer timer{flag};
};

TEST_F(TimeSlice, FiresOnceAfterTheArmedPeriod) {
  timer.set_time_slice(10'000);
  timer.arm();
  advance_time_us(9'999);
  EXPECT_EQ(flag.load(), 0u);
  advance_time_us(1);
  EXPECT_EQ(flag.load(), 1u);

  flag = 0;
  advance_time_us(100'000);
  EXPECT_EQ(flag.load(), 0u) << "one shot per arming";
  timer.arm();
  advance_time_us(10'000);
  EXPECT_EQ(flag.load(), 1u);
}

TEST_F(TimeSlice, PeriodIsWholeMilliseconds) {
  struct Case {
    int64_t period_us;
    int64_t fires_after_us;
  };
  // The period is cut to whole milliseconds: 10,999 us fires at 10,000, and 999 us becomes 0,
  // which fires without the clock moving.
  for (Case c : {Case{10'000, 10'000}, Case{10'999, 10'000}, Case{2'000'000, 2'000'000}, Case{999, 0}}) {
    flag = 0;
    timer.set_time_slice(c.period_us);
    timer.arm();
    if (c.fires_after_us > 0) {
      advance_time_us(c.fires_after_us - 1);
      EXPECT_EQ(flag.load(), 0u) << c.period_us << " us";
      advance_time_us(1);
    }
    EXPECT_EQ(flag.load(), 1u) << c.period_us << " us";
  }
}

TEST_F(TimeSlice, NeverFiresUnlessArmedAndEnabled) {
  timer.set_time_slice(10'000);
  advance_time_us(1'000'000);
  EXPECT_EQ(flag.load(), 0u) << "never armed";

  timer.arm();
  timer.disable();
  advance_time_us(1'000'000);
  EXPECT_EQ(flag.load(), 0u) << "disabled after arming";

  timer.arm();
  advance_time_us(1'000'000);
  EXPECT_EQ(flag.load(), 0u) << "armed while disabled";
  // Arming a disabled timer leaves no alarm behind, not even one that would fire without effect.
  EXPECT_EQ(scheduled_alarm_count(), 0);
}

TEST_F(TimeSlice, ArmingAgainReplacesThePendingShot) {
  timer.set_time_slice(10'000);
  timer.arm();
  advance_time_us(5'000);
  // Armed again at 5,000 us, the shot moves from 10,000 to 15,000; at 14,999 the flag is still 0.
  timer.arm();
  advance_time_us(9'999);
  EXPECT_EQ(flag.load(), 0u);
  advance_time_us(1);
  EXPECT_EQ(flag.load(), 1u);
}

TEST(TimeSliceRealTime, FiresOnTheAlarmThread) {
  std::atomic<uint32_t> flag{0};
  TimeSliceTimer timer(flag);
  timer.set_time_slice(1'000);
  // Read before arming, so the measured span cannot come out shorter than the timer's own wait.
  int64_t armed = monotonic_us();
  timer.arm();
  // The 30-second bound turns a timer that never fires into a failed check instead of a hang.
  while (flag.load() == 0 && monotonic_us() - armed < 30'000'000)
    std::this_thread::yield();
  EXPECT_EQ(flag.load(), 1u);
  EXPECT_GE(monotonic_us() - armed, 1'000);
}

}  // namespace
}  // namespace brevanic::platform
