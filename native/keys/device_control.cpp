/*
 * Maps device numbers to the process's vibrator, and accepts the lights without acting on them.
 */
#include "keys/device_control.h"

#include "keys/device_metrics.h"
#include "keys/vibrator.h"

namespace brevanic::keys {

// The vibrator's own answer is dropped here, unlike in startDevice. Device 8 is known to
// startDevice only, so here it answers nullopt.
std::optional<bool> setDeviceState(std::int32_t device, std::int32_t state) {
  switch (device) {
    case kVibrator:
      processVibrator().vibrate(state == 1 ? Vibrator::kNoLimit : 0);
      return true;
    case kBacklight: return true;
    default: return std::nullopt;
  }
}

std::optional<bool> startDevice(std::int32_t device, std::int32_t ms) {
  switch (device) {
    case kVibrator: return ms > 0 ? processVibrator().vibrate(ms) : true;
    case kBacklight:
    case kFurtherLight: return true;
    default: return std::nullopt;
  }
}

}  // namespace brevanic::keys
