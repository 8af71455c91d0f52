// The device natives behind Display.vibrate, Display.flashBacklight and the Nokia
// DeviceControl class: device 1 the vibrator, 6 the backlight (no effect here), 8 a further
// light (accepted, ignored). An unknown device answers nullopt: the caller throws
// IllegalArgumentException.
#pragma once

#include <cstdint>
#include <optional>

namespace brevanic::keys {

// Device 1: state 1 switches the vibrator on without time limit, any other state off;
// device 6: nothing. Answers true.
std::optional<bool> setDeviceState(std::int32_t device, std::int32_t state);

// Device 1: a positive duration runs the vibrator that long (false when the device
// refused), 0 or less does nothing; devices 6 and 8: nothing.
std::optional<bool> startDevice(std::int32_t device, std::int32_t ms);

}  // namespace brevanic::keys
