/*
 * Tracks the class side's current and requested state against the word in which the platform keeps
 * its own request. A change takes two calls: requestRunState stores the goal, then enterRunState
 * makes that stored goal current. stopUnheeded and stopTimeLeft read the platform's word to notice
 * a stop.
 */
#include "runloop/class_run_state.h"

namespace brevanic::runloop {

ClassRunState::~ClassRunState() { unregisterListener(); }

void ClassRunState::unregisterListener() {
  if (listener_ == nullptr) return;
  native_.setStateListener(nullptr);
  listener_ = nullptr;
}

void ClassRunState::registerListener(VmState::Listener& listener) {
  listener_ = &listener;
  platformRequest_ = native_.setStateListener(&listener);
}

bool ClassRunState::stopUnheeded() const {
  return !heeded_ && platformRequest_ != nullptr &&
         platformRequest_->load(std::memory_order_acquire) == kStopped;
}

// The first call that sees the stop fixes the start of the bound: first seen at 2000, a call at
// 5000 answers 7000, and from 12000 on the answer is 0.
int64_t ClassRunState::stopTimeLeft(int64_t nowMs) {
  const bool asked = platformRequest_ != nullptr && listener_ != nullptr &&
                     platformRequest_->load(std::memory_order_acquire) == kStopped;
  if (!asked) {
    stopAskedAtMs_ = -1;
    return -1;
  }
  if (stopAskedAtMs_ < 0) stopAskedAtMs_ = nowMs;
  const int64_t left = stopAskedAtMs_ + kStopBoundMs - nowMs;
  return left > 0 ? left : 0;
}

int32_t ClassRunState::requestRunState(int32_t state, int32_t status) {
  heeded_ = true;
  if (state == current_) {
    requested_ = state;
    return kRunStateAlreadyThere;
  }
  // Only a step up is checked against the platform's word. Until a listener is registered allowed_
  // stays 0, so every step up is refused; a refusal leaves requested_ unchanged.
  if (state > current_) {
    if (platformRequest_ != nullptr) allowed_ = platformRequest_->load(std::memory_order_acquire);
    if (allowed_ < state) return kRunStateRefused;
  }
  requested_ = state;
  native_.stateHook(0, 0, current_, state, status);
  return kRunStateStarted;
}

void ClassRunState::enterRunState(int32_t state, int32_t status) {
  heeded_ = true;
  if (state == current_) return;
  if (state == kStopped) unregisterListener();
  const int32_t old = current_;
  current_ = requested_;
  if (native_.stateHook(0, 1, old, current_, status) != 0 && wakeNative_) wakeNative_();
}

}  // namespace brevanic::runloop
