/*
 * Hands each post on before setting the wake-up event, so that the woken thread finds it already
 * delivered.
 */
#include "runloop/wakeup_path.h"

namespace brevanic::runloop {

void WakeupPath::registerQueue(std::function<void(int32_t)> put) {
  std::lock_guard lock(mutex_);
  put_ = std::move(put);
}

void WakeupPath::post(int32_t packedEvent) {
  if (packedEvent == kShutdownRequest) {
    requestShutdown_();
  } else {
    std::lock_guard lock(mutex_);
    // A dropped event returns here without a wake-up.
    if (!put_) return;
    put_(packedEvent);
  }
  wakeup_.set();
}

}  // namespace brevanic::runloop
