/*
 * Records LED switches in memory under a mutex and writes a trace line for each accepted one.
 */
#include "keys/device_effects.h"

#include <string>

#include "platform/clock.h"
#include "platform/debug_output.h"

namespace brevanic::keys {

bool DeviceEffectsSink::switchLed(std::int32_t led, bool on, std::int32_t onMs) {
  std::string line = "DEVICE led " + std::to_string(led);
  line += on ? " on " + std::to_string(onMs) + " ms\n" : " off\n";
  {
    std::lock_guard hold(mutex_);
    // A refused switch leaves neither a record nor a trace line.
    if (refusing_) return false;
    // The time is taken under the lock, so records stand in time order.
    effects_.push_back({platform::monotonic_ms(), led, on, on ? onMs : 0});
  }
  platform::trace_write(line);
  return true;
}

std::vector<DeviceEffect> DeviceEffectsSink::effects() const {
  std::lock_guard hold(mutex_);
  return effects_;
}

void DeviceEffectsSink::clear() {
  std::lock_guard hold(mutex_);
  effects_.clear();
}

void DeviceEffectsSink::setRefusing(bool refusing) {
  std::lock_guard hold(mutex_);
  refusing_ = refusing;
}

DeviceEffectsSink& processDeviceEffects() {
  static DeviceEffectsSink sink;
  return sink;
}

}  // namespace brevanic::keys
