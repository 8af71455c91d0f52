// Test natives of the MIDlet runtime: midp.ManualClock, the platform clock's manual mode
// moved in microseconds so tests reach the exact edges of the event loops' 65.536 ms ticks;
// and KeyPoster, key words posted into the global event queue from native code.
#include <cstdint>

#include "events/packed_event.h"
#include "events/shared_event_queue.h"
#include "platform/clock.h"

namespace ev = brevanic::events;
namespace platform = brevanic::platform;

extern "C" void brevanic_midp_test_enterManualTime() { platform::enter_manual_time(); }

extern "C" void brevanic_midp_test_advanceMicros(std::int32_t micros) {
  platform::advance_time_us(micros);
}

extern "C" void brevanic_midp_test_leaveManualTime() { platform::reset_clock_adjustments(); }

extern "C" std::uint32_t brevanic_midp_test_pressKey(std::int32_t code) {
  return ev::processEventQueue().post(ev::keyPressed(code)) ? 1 : 0;
}

extern "C" std::uint32_t brevanic_midp_test_releaseKey(std::int32_t code) {
  return ev::processEventQueue().post(ev::keyReleased(code)) ? 1 : 0;
}
