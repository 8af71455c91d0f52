// How native event sources reach the VM thread: packed input events go into the class
// side's event queue once it is registered, a shutdown request (-1) goes to the run loop,
// and either sets the wake-up event "vorxwakeup". Any OS thread may post.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/event.h"

namespace brevanic::runloop {

class WakeupPath {
 public:
  static constexpr int32_t kShutdownRequest = -1;

  // `requestShutdown` stops the run loop for good (RunLoop::requestShutdown).
  WakeupPath(platform::Event& wakeup, std::function<void()> requestShutdown)
      : wakeup_(wakeup), requestShutdown_(std::move(requestShutdown)) {}

  // Registers the class side's event queue (`put` may be called on any thread), or
  // unregisters it with an empty function.
  void registerQueue(std::function<void(int32_t packedEvent)> put);

  // A packed event into the registered queue (dropped while none is registered), or the
  // shutdown request, which always reaches the run loop; then sets the wake-up event.
  void post(int32_t packedEvent);

  void setWakeup() { wakeup_.set(); }

 private:
  platform::Event& wakeup_;
  const std::function<void()> requestShutdown_;
  std::mutex mutex_;  // keeps a queue from being unregistered while a post uses it
  std::function<void(int32_t)> put_;
};

}  // namespace brevanic::runloop
