/*
 * Drives the class side from start to end on one thread. run repeats idleStep and sleeps as long
 * as its answer allows; idleStep starts the class side, runs timed waiters, delivers events, gives
 * class threads a slice and takes down a class side that has ended. Reports of state 0 reach
 * stateChanged, which sets the flags that end or repeat run's loops.
 */
#include "runloop/run_loop.h"

#include <algorithm>

#include "runloop/stop_watchdog.h"

namespace brevanic::runloop {

int32_t RunLoop::run(std::vector<std::string> arguments, Services& services) {
  stop_ = false;
  shutdown_.store(false, std::memory_order_release);
  following_.clear();
  if (first_.empty()) {
    arguments_ = std::move(arguments);
  } else {
    // A first start takes the place of the run's own arguments, which wait in following_. Clearing
    // first_ keeps a later run from repeating it.
    arguments_ = std::move(first_);
    following_ = std::move(arguments);
    first_.clear();
  }
  startFollowing_ = false;
  services.startUiThread();
  services.loadPushList(true);
  services.initialise3d();
  do {
    restart_ = false;
    services.startPush();
    initState();
    // The class side may report state 0 before it has ended; the loop goes on until it has.
    while (!stop_ || running_) {
      // A shutdown that came before the class side started (or after it ended) has no
      // class side left to stop it.
      if (shutdownRequested() && !running_) break;
      if (frozen()) {
        // The wait is bounded so that the background flag is read again after 50 ms even if
        // nothing sets the event.
        parts_.wakeup.wait_for(kBackgroundWaitMs);
        continue;
      }
      stopWatchdog().stepStarted();
      const int32_t sleepMs = idleStep(kLongestSliceMs);
      stopWatchdog().stepEnded();
      if (sleepMs == kUntilWoken)
        parts_.wakeup.wait();
      else if (sleepMs > 0)
        parts_.wakeup.wait_for(sleepMs);
    }
    stop_ = false;
    arguments_.clear();
    if (startFollowing_) {
      arguments_ = std::move(following_);
      following_.clear();
      startFollowing_ = false;
    }
    services.closeConnections();
    services.revivePush();
    services.shutdownMessaging();
  } while (!shutdownRequested() && restart_);
  services.shutdownPush();
  services.stopUiThread();
  services.shutdownMedia();
  services.terminate3d();
  return lastStatus_;
}

bool RunLoop::frozen() const {
  if (parts_.background.load(std::memory_order_acquire) == 0 || shutdownRequested()) return false;
  // A running class side is frozen only once it has paused: the pause request must reach
  // it first, however long that takes on a busy machine.
  return !running_ || parts_.state.current() == kPaused;
}

void RunLoop::initState() {
  parts_.state.init([this](int32_t phase, int32_t after, int32_t from, int32_t to, int32_t status,
                           int32_t) { return stateChanged(phase, after, from, to, status); });
  parts_.state.requestState(kRunning, 0);
}

int32_t RunLoop::idleStep(int32_t longestSliceMs) {
  VmState& state = parts_.state;
  if (!running_ && state.current() == kStopped && state.requested() != kStopped &&
      !shutdownRequested()) {
    state.stateHook(0, 0, kStopped, kPaused, 0);
    parts_.classSide.start(arguments_);
    running_ = true;
    state.stateHook(0, 1, kStopped, kPaused, 0);
  }
  const int32_t waiters = parts_.waiters.run(parts_.nowMs());
  if (running_) {
    parts_.queues.dispatchAll(
        [this](upcall::UpcallEventReader& event) { return parts_.classSide.deliver(event); });
    int32_t threads = parts_.classSide.runThreads(longestSliceMs);
    if (threads != ClassSide::kEnded) {
      // An event that is pending after the slice must not wait for a class thread's timer: with
      // 200 ms to go, the answer becomes -1 and the loop steps again without sleeping.
      if (threads > 0 && parts_.queues.pending()) threads = ClassSide::kSliceUsedUp;
      return std::min(waiters, threads);
    }
    // The status is read before end() takes the class side down, because the hook calls on both
    // sides of end() report it.
    const int32_t status = parts_.classSide.exitStatus();
    lastStatus_ = status;
    const int32_t from = state.current();
    state.stateHook(0, 0, from, kStopped, status);
    parts_.classSide.end();
    running_ = false;
    state.stateHook(0, 1, from, kStopped, status);
  }
  return state.requested() != kStopped ? std::min(waiters, 0) : std::min(waiters, kUntilWoken);
}

void RunLoop::requestShutdown() {
  parts_.state.requestState(kStopped, 0);
  // The flag is set before the event, so a loop woken by it already sees the shutdown and leaves
  // the background freeze.
  shutdown_.store(true, std::memory_order_release);
  parts_.wakeup.set();
}

int32_t RunLoop::stateChanged(int32_t, int32_t after, int32_t, int32_t to, int32_t status) {
  if (after == 0 || to != kStopped) return 0;
  stop_ = true;
  parts_.wakeup.set();
  // Each report of state 0 works these flags out anew, so the exit status reported after end()
  // replaces the one from an earlier entry into state 0.
  startFollowing_ = status == kEndStatus && !following_.empty();
  restart_ = startFollowing_ || (mode_ == Mode::normal && restartsAfter(status));
  return 1;
}

}  // namespace brevanic::runloop
