// Natives of util.ManualClock: the platform clock's manual mode for the Timer tests, which move
// time themselves instead of sleeping.
#include <cstdint>

#include "platform/clock.h"

namespace platform = brevanic::platform;

// @native util.ManualClock.enter ()V
extern "C" void brevanic_test_enterManualTime() { platform::enter_manual_time(); }

// @native util.ManualClock.advance (I)V
extern "C" void brevanic_test_advanceManualTime(std::int32_t millis) {
  platform::advance_time_us(std::int64_t{millis} * 1000);
}

// @native util.ManualClock.leave ()V
extern "C" void brevanic_test_leaveManualTime() { platform::reset_clock_adjustments(); }
