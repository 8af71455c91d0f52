// The vibrator driver. vibrate(ms) first stops a running vibration (its stop thread is told
// to stop and joined, which switches the vibrator off; without one the vibrator is switched
// off directly). 0 then answers true. Otherwise the vibrator is switched on (false when the
// device refuses, and no stop thread is made) and a stop thread switches it off after ms,
// or when told to stop; -1 means no time limit.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "keys/device_effects.h"
#include "platform/event.h"

namespace brevanic::keys {

class Vibrator {
 public:
  explicit Vibrator(DeviceEffectsSink& sink) : sink_(sink) {}
  ~Vibrator();
  Vibrator(const Vibrator&) = delete;
  Vibrator& operator=(const Vibrator&) = delete;

  static constexpr std::int32_t kNoLimit = -1;

  bool vibrate(std::int32_t ms);

 private:
  void stopRunning();  // with mutex_ held

  DeviceEffectsSink& sink_;
  std::mutex mutex_;
  std::unique_ptr<platform::Event> stop_;  // automatic reset: "Vibrate Event"
  std::thread stopThread_;
};

Vibrator& processVibrator();

}  // namespace brevanic::keys
