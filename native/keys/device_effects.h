// The device effects sink: where the runtime's vibrator (and lights, on a device that has
// them) end up on this platform. It stands for the device's notification-LED interface:
// each switch is kept with its time so that tests can read what happened, and traced as a
// line "DEVICE led <n> on <ms> ms" or "DEVICE led <n> off" (platform::trace_write).
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace brevanic::keys {

// The LED that stands for the vibrator.
inline constexpr std::int32_t kVibratorLed = 1;

struct DeviceEffect {
  std::int64_t atMs;  // monotonic clock (platform/clock.h)
  std::int32_t led;
  bool on;
  std::int32_t onMs;  // on: how long, -1 without limit
};

class DeviceEffectsSink {
 public:
  // Switches the LED on for `onMs` (-1: until switched off) or off; false when the device
  // refuses (only when told to, for tests).
  bool switchLed(std::int32_t led, bool on, std::int32_t onMs = 0);

  std::vector<DeviceEffect> effects() const;
  void clear();
  void setRefusing(bool refusing);

 private:
  mutable std::mutex mutex_;
  std::vector<DeviceEffect> effects_;
  bool refusing_ = false;
};

DeviceEffectsSink& processDeviceEffects();

}  // namespace brevanic::keys
