// Window timers and the tick count, on the platform's monotonic clock (platform/clock.h),
// which tests switch to manual time: then timers fire only as the test advances the clock.
//
// A due timer produces one WM_TIMER (wParam = the timer id, lParam 0) when its window's
// thread takes a message and nothing else is waiting; it is then due again a full period
// after that moment, so a busy thread gets one WM_TIMER, not a burst for the periods it
// missed.
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

// Starts or restarts timer `id` of the window with a period of `elapseMs` (at least 1);
// answers the id, or 0 for a dead window. Any thread.
std::uintptr_t setTimer(Hwnd window, std::uintptr_t id, std::uint32_t elapseMs);
// False when the window has no such timer.
bool killTimer(Hwnd window, std::uintptr_t id);

// Milliseconds of the monotonic clock in 32 bits (wraps after 2^32).
std::uint32_t getTickCount();

}  // namespace brevanic::window
