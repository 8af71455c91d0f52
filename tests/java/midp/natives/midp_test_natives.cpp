// Test natives of the MIDlet runtime: midp.ManualClock, the platform clock's manual mode
// moved in microseconds so tests reach the exact edges of the event loops' 65.536 ms ticks;
// KeyPoster, key words posted into the global event queue from native code; and
// midp.WindowKeys, keys pressed on the window system as the X window's keyboard does.
#include <cstdint>

#include "events/packed_event.h"
#include "events/shared_event_queue.h"
#include "kernel/calls/native_call.h"
#include "platform/clock.h"
#include "window/input.h"

namespace k = brevanic::kernel;

namespace ev = brevanic::events;
namespace platform = brevanic::platform;

// @native midp.ManualClock.enter ()V
extern "C" k::NativeResult brevanic_midp_test_enterManualTime(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    platform::enter_manual_time();
  });
}

// @native midp.ManualClock.advanceMicros (I)V
extern "C" k::NativeResult brevanic_midp_test_advanceMicros(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t micros = args.intAt(0);
    platform::advance_time_us(micros);
  });
}

// @native midp.ManualClock.leave ()V
extern "C" k::NativeResult brevanic_midp_test_leaveManualTime(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) {
    platform::reset_clock_adjustments();
  });
}

// @native KeyPoster.press (I)Z
extern "C" k::NativeResult brevanic_midp_test_pressKey(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint32_t {
    const std::int32_t code = args.intAt(0);
    return ev::processEventQueue().post(ev::keyPressed(code)) ? 1 : 0;
  });
}

// @native KeyPoster.release (I)Z
extern "C" k::NativeResult brevanic_midp_test_releaseKey(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> std::uint32_t {
    const std::int32_t code = args.intAt(0);
    return ev::processEventQueue().post(ev::keyReleased(code)) ? 1 : 0;
  });
}

// A press and release of a virtual key on the window system, where the UI thread's windows
// and hot keys take it.
// @native midp.WindowKeys.press (I)V
extern "C" k::NativeResult brevanic_midp_test_pressWindowKey(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t virtualKey = args.intAt(0);
    brevanic::window::injectKey(static_cast<std::uint32_t>(virtualKey), true, 0);
    brevanic::window::injectKey(static_cast<std::uint32_t>(virtualKey), false, 0);
  });
}
