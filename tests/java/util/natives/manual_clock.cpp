// Natives of util.ManualClock: the platform clock's manual mode for the Timer tests, which move
// time themselves instead of sleeping.
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "platform/clock.h"

namespace k = brevanic::kernel;

namespace platform = brevanic::platform;

// @native util.ManualClock.enter ()V
extern "C" k::NativeResult brevanic_test_enterManualTime(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    platform::enter_manual_time();
  });
}

// @native util.ManualClock.advance (I)V
extern "C" k::NativeResult brevanic_test_advanceManualTime(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t millis = args.intAt(0);
    platform::advance_time_us(std::int64_t{millis} * 1000);
  });
}

// @native util.ManualClock.leave ()V
extern "C" k::NativeResult brevanic_test_leaveManualTime(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    platform::reset_clock_adjustments();
  });
}
