/*
 * Keeps at most one stop thread alive, under a mutex that the thread itself does not take, so
 * joining it with the lock held cannot deadlock. A thread that has finished stays joinable until
 * the next vibrate or the destructor joins it.
 */
#include "keys/vibrator.h"

#include "platform/clock.h"

namespace brevanic::keys {

Vibrator::~Vibrator() {
  std::lock_guard hold(mutex_);
  if (stopThread_.joinable()) stopRunning();
}

void Vibrator::stopRunning() {
  if (stopThread_.joinable()) {
    stop_->set();
    stopThread_.join();
    // The thread waits on this event through a raw pointer, so the join must come first.
    stop_.reset();
  } else {
    sink_.switchLed(kVibratorLed, false);
  }
}

bool Vibrator::vibrate(std::int32_t ms) {
  std::lock_guard hold(mutex_);
  stopRunning();
  if (ms == 0) return true;
  if (!sink_.switchLed(kVibratorLed, true, ms)) return false;
  stop_ = std::make_unique<platform::Event>(platform::Event::Reset::automatic);
  // The time limit counts from this call, however late the thread starts waiting.
  const std::int64_t deadline = platform::monotonic_ms() + ms;
  stopThread_ = std::thread([this, ms, deadline, stop = stop_.get()] {
    if (ms == kNoLimit) {
      stop->wait();
    } else {
      // A negative ms other than -1 leaves no time, so the vibrator goes off at once.
      for (std::int64_t left = deadline - platform::monotonic_ms(); left > 0;
           left = deadline - platform::monotonic_ms()) {
        if (stop->wait_for(static_cast<std::int32_t>(left))) break;
      }
    }
    sink_.switchLed(kVibratorLed, false);
  });
  return true;
}

Vibrator& processVibrator() {
  static Vibrator vibrator(processDeviceEffects());
  return vibrator;
}

}  // namespace brevanic::keys
