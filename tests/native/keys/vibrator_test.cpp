// The vibrator driver over a device effects sink, in manual time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "keys/device_control.h"
#include "keys/vibrator.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "support/temp_dir.h"

namespace brevanic::keys {
namespace {

class VibratorTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::enter_manual_time(); }
  void TearDown() override { platform::reset_clock_adjustments(); }

  // Waits (in real time) until the sink holds `count` effects.
  std::vector<DeviceEffect> awaitEffects(std::size_t count) {
    for (int i = 0; i < 2000 && sink.effects().size() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return sink.effects();
  }

  DeviceEffectsSink sink;
};

TEST_F(VibratorTest, ASecondCallReplacesTheFirstTimeLimit) {
  Vibrator vibrator(sink);
  ASSERT_TRUE(vibrator.vibrate(1000));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  platform::advance_time_us(200'000);
  ASSERT_TRUE(vibrator.vibrate(1000));  // the first stops (off), the second starts
  // Each call first switches off whatever runs: with no stop thread, directly.
  std::vector<DeviceEffect> e = awaitEffects(4);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_FALSE(e[0].on);
  EXPECT_TRUE(e[1].on && e[1].onMs == 1000 && e[1].atMs == 0);
  EXPECT_FALSE(e[2].on);
  EXPECT_EQ(e[2].atMs, 200);
  EXPECT_TRUE(e[3].on && e[3].atMs == 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  platform::advance_time_us(900'000);  // 1100 ms: the first limit has passed, not the second
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(sink.effects().size(), 4u);
  platform::advance_time_us(100'000);
  e = awaitEffects(5);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_FALSE(e[4].on);
  EXPECT_EQ(e[4].atMs, 1200);
}

TEST_F(VibratorTest, StopsAtZeroAndRunsWithoutLimit) {
  Vibrator vibrator(sink);
  ASSERT_TRUE(vibrator.vibrate(Vibrator::kNoLimit));
  platform::advance_time_us(3'600'000'000);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(sink.effects().size(), 2u);  // off, then on without limit
  EXPECT_TRUE(vibrator.vibrate(0));
  const std::vector<DeviceEffect> e = sink.effects();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[1].onMs, Vibrator::kNoLimit);
  EXPECT_EQ(e[2].led, kVibratorLed);
  EXPECT_FALSE(e[2].on);
}

TEST_F(VibratorTest, ARefusingDeviceAnswersFalse) {
  Vibrator vibrator(sink);
  sink.setRefusing(true);
  EXPECT_FALSE(vibrator.vibrate(500));
  sink.setRefusing(false);
  EXPECT_TRUE(sink.effects().empty());
  EXPECT_TRUE(vibrator.vibrate(0));  // no stop thread was made: switched off directly
  EXPECT_EQ(sink.effects().size(), 1u);
}

TEST(DeviceControl, DevicesAndTheirAnswers) {
  EXPECT_FALSE(setDeviceState(2, 1).has_value());
  EXPECT_FALSE(setDeviceState(8, 1).has_value());
  EXPECT_FALSE(startDevice(15, 100).has_value());
  EXPECT_EQ(setDeviceState(6, 1), std::optional<bool>(true));
  EXPECT_EQ(startDevice(6, 100), std::optional<bool>(true));
  EXPECT_EQ(startDevice(8, 100), std::optional<bool>(true));
  const std::size_t before = processDeviceEffects().effects().size();
  EXPECT_EQ(startDevice(1, 0), std::optional<bool>(true));
  EXPECT_EQ(startDevice(1, -5), std::optional<bool>(true));
  EXPECT_EQ(processDeviceEffects().effects().size(), before);
  EXPECT_EQ(setDeviceState(1, 1), std::optional<bool>(true));
  EXPECT_EQ(setDeviceState(1, 0), std::optional<bool>(true));
  const std::vector<DeviceEffect> e = processDeviceEffects().effects();
  ASSERT_EQ(e.size(), before + 3);
  EXPECT_TRUE(e[before + 1].on && e[before + 1].onMs == -1);
  EXPECT_FALSE(e[before + 2].on);
}

// A switch is recorded; its line reaches the debug output, which carries the program's own
// console lines, only while tracing is on.
TEST(DeviceEffectsTest, SwitchesAreTracedOnlyWhenAskedFor) {
  brevanic::testing::TempDir temp;
  const std::filesystem::path log = temp.path() / "debug.log";
  setenv("BREVANIC_DEBUG_LOG", log.c_str(), 1);
  platform::reopen_debug_output();
  DeviceEffectsSink sink;
  EXPECT_TRUE(sink.switchLed(kVibratorLed, true, 300));
  setenv("BREVANIC_TRACE", "1", 1);
  EXPECT_TRUE(sink.switchLed(kVibratorLed, false, 0));
  unsetenv("BREVANIC_TRACE");
  unsetenv("BREVANIC_DEBUG_LOG");
  platform::reopen_debug_output();
  EXPECT_EQ(sink.effects().size(), 2u);
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "DEVICE led 1 off\n");
}

}  // namespace
}  // namespace brevanic::keys
