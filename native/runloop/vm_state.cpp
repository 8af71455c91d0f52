/*
 * Keeps the run-state hand-shake in atomic words that can be read without the lock. Requests write
 * the requested state and notify the listener; stateHook later reports progress by moving target
 * and then current. The mutex covers requests and registration, but stateHook takes no lock.
 */
#include "runloop/vm_state.h"

#include "upcall/application_manager_event_posts.h"

namespace brevanic::runloop {

void VmState::init(Callback callback) {
  std::lock_guard lock(mutex_);
  requested_.store(0, std::memory_order_release);
  parameter_.store(0, std::memory_order_release);
  current_.store(0, std::memory_order_release);
  target_.store(0, std::memory_order_release);
  listener_ = nullptr;
  callback_ = std::move(callback);
}

int32_t VmState::requestState(int32_t state, int32_t parameter, int32_t* previousParameter) {
  std::lock_guard lock(mutex_);
  const int32_t previous = parameter_.exchange(parameter, std::memory_order_acq_rel);
  if (previousParameter != nullptr) *previousParameter = previous;
  requested_.store(state, std::memory_order_release);
  if (listener_ != nullptr) {
    if (applicationManagerQueue_ != nullptr)
      upcall::postRunStateRequest(*applicationManagerQueue_, state);
    // Called with the mutex held, so a listener must not call requestState or setStateListener
    // from signal().
    listener_->signal(state);
  }
  // With current and target at 1, a request for 3 answers 0; once stateHook has reported 3 with
  // `after` set, repeating it answers 1.
  return current() == state && target() == state ? 1 : 0;
}

int32_t VmState::stateHook(int32_t phase, int32_t after, int32_t from, int32_t to,
                           int32_t status) {
  // Runs before the stores, so the callback still sees the old current and target states.
  const int32_t answer = callback_ ? callback_(phase, after, from, to, status, parameter()) : 0;
  target_.store(to, std::memory_order_release);
  if (after != 0) current_.store(to, std::memory_order_release);
  return answer;
}

const std::atomic<int32_t>* VmState::setStateListener(Listener* listener) {
  std::lock_guard lock(mutex_);
  listener_ = listener;
  if (listener_ != nullptr) listener_->signal(requested());
  return &requested_;
}

void VmState::setApplicationManagerQueue(upcall::UpcallQueue* queue) {
  std::lock_guard lock(mutex_);
  applicationManagerQueue_ = queue;
}

VmState& processVmState() {
  static VmState* const state = new VmState;
  return *state;
}

}  // namespace brevanic::runloop
