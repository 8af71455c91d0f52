// The class side's half of the run-state hand-shake, kept by the start-up object: the
// application manager asks for a run state (requestRunState) and, once it has brought its
// MIDlets there, enters it (enterRunState); each step is reported to the platform through
// the state block's hook, and the platform's own request bounds every step up.
//
// States: 0 stopped, 1 paused, 3 running. VM thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "runloop/run_state_answers.h"
#include "runloop/vm_state.h"

namespace brevanic::runloop {

class ClassRunState {
 public:
  // `wakeNative` asks the scheduler to give the run loop the processor soon.
  ClassRunState(VmState& native, std::function<void()> wakeNative)
      : native_(native), wakeNative_(std::move(wakeNative)) {}
  ~ClassRunState();

  // Registers the class side's listener with the state block and keeps the platform's
  // requested-state word.
  void registerListener(VmState::Listener& listener);
  // Unregisters it; once this returns no request signals it any more.
  void unregisterListener();

  // kRunStateAlreadyThere when the state is the current one (it becomes the requested one
  // too); kRunStateRefused for a step up beyond what the platform requests; else the state
  // becomes the requested one, the hook hears of it (before the change) and the answer is
  // kRunStateStarted.
  int32_t requestRunState(int32_t state, int32_t status);

  // Nothing when the state is the current one. Otherwise the requested state becomes the
  // current one and the hook hears of it (after the change); entering 0 first unregisters
  // the listener. A hook that acted wakes the run loop.
  void enterRunState(int32_t state, int32_t status);

  // Class code took the run-state event to hear the platform's requests: it takes part in
  // the hand-shake as one that requests a state does.
  void watch() { heeded_ = true; }

  int32_t current() const { return current_; }
  int32_t requested() const { return requested_; }
  // The platform asks for state 0 (SIGTERM, the window closed) and class code never took
  // part in the hand-shake (requested or entered a state, or watched the run-state event):
  // nobody of the class side will bring it there.
  bool stopUnheeded() const;

  // How long the class side may take to reach state 0 once the platform asked for it: a
  // MIDlet whose startApp or destroyApp never returns, or class code that holds the
  // platform's threads, is abandoned where it stands after this and the class side ends as
  // at System.exit.
  static constexpr int64_t kStopBoundMs = 10000;
  // Called at each step with the monotonic time in milliseconds: -1 while the platform asks
  // for no stop (or the class side reached state 0); else the milliseconds left of the bound,
  // which the first call with a stop asked starts, and 0 once it has passed.
  int64_t stopTimeLeft(int64_t nowMs);

 private:
  VmState& native_;
  const std::function<void()> wakeNative_;
  VmState::Listener* listener_ = nullptr;
  const std::atomic<int32_t>* platformRequest_ = nullptr;
  int32_t allowed_ = 0;
  int32_t current_ = 0;
  int32_t requested_ = 0;
  bool heeded_ = false;  // class code requested or entered a state, or watched the event
  int64_t stopAskedAtMs_ = -1;  // when stopTimeLeft first saw the platform's stop
};

}  // namespace brevanic::runloop
