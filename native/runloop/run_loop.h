// The VM thread's outer loop. It starts the services around the class side, then
// alternates between an idle step (timed waiters, upcall events, a slice of class threads,
// starting and ending the class side) and a wait on the wake-up event, until the class side
// has ended with a status that asks for no new start or a shutdown was requested.
//
//   - A slice of class threads lasts at most 50 ms; the loop sleeps as long as the idle
//     step allows, and any native event source wakes it through the wake-up event.
//   - While the program is in the background (the UI thread's background flag), class code
//     is frozen once the class side has entered the paused state (or when none runs): the
//     loop only waits on the wake-up event in 50 ms steps. Until then the class side runs,
//     so that it takes the pause request and pauses its MIDlets first.
//   - End statuses 1, 2 and 5 start the class side again, with no arguments; any other
//     status ends the loop. A shutdown request prevents every further start. In test exit
//     mode the loop never restarts: it ends with the first end status.
//   - A first start set before the run (the device's preinstall ahead of a command) runs
//     before the run's own arguments: they start the next class side once it has ended with
//     kEndStatus (its work done), in either mode; any other end of it ends the loop there.
//
// The class side runs from its start until it has ended (-3 from a slice), whatever state
// it reports on the way: a class side that enters state 0 before it ends is run to its end
// and never started a second time over itself.
//
// The services around the class side (runloop/services.h) are called at their points: the
// push registrations, the messaging, media and 3D layers and the UI thread.
//
// The loop answers the end status of the last class side; nothing here is thread-safe
// except requestShutdown() and the wake-up (upcall/process_queues.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "runloop/class_side.h"
#include "runloop/services.h"
#include "runloop/timed_waiters.h"
#include "runloop/vm_state.h"
#include "upcall/upcall_queue_list.h"

namespace brevanic::runloop {

class RunLoop {
 public:
  static constexpr int32_t kLongestSliceMs = 50;
  static constexpr int32_t kBackgroundWaitMs = 50;
  static constexpr int32_t kUntilWoken = 0x7fffffff;

  enum class Mode { normal, testExit };

  struct Parts {
    ClassSide& classSide;
    VmState& state;
    TimedWaiterList& waiters;
    upcall::UpcallQueueList& queues;
    platform::Event& wakeup;
    // Set by the UI thread while the program is in the background.
    const std::atomic<int32_t>& background;
    // The system time in milliseconds, for the timed waiters' deadlines.
    std::function<int64_t()> nowMs;
  };

  RunLoop(const Parts& parts, Mode mode) : parts_(parts), mode_(mode) {}
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // The class side's end status after its work was done (com.vorx.ams.Main.EXIT_END).
  static constexpr int32_t kEndStatus = 3;

  // The arguments of a class side that runs before those given to run(); once per run.
  void setFirstStart(std::vector<std::string> arguments) { first_ = std::move(arguments); }

  // The loop, with the services around the class side.
  int32_t run(std::vector<std::string> arguments, Services& services);

  // One idle step with slices of at most `longestSliceMs`: answers how long the VM thread
  // may sleep, in milliseconds (kUntilWoken: until woken; 0 or less: call again at once).
  int32_t idleStep(int32_t longestSliceMs);

  // After run(): whether the run's own arguments started a class side (behind a first
  // start, once that had done its work), and whether a first start did its work.
  bool argumentsStarted() const { return starts_ > (hadFirst_ ? 1 : 0); }
  bool firstStartDone() const { return firstDone_; }

  // Stop for good: the class side is asked to stop and is not started again. Any thread.
  void requestShutdown();
  bool shutdownRequested() const { return shutdown_.load(std::memory_order_acquire); }

  // The state callback: after the class side reached state 0, the inner loop stops and the
  // end status decides the restart. Answers 1 when it acted.
  int32_t stateChanged(int32_t phase, int32_t after, int32_t from, int32_t to, int32_t status);

  // Whether the end status asks for a new start of the class side (normal mode).
  static bool restartsAfter(int32_t status) { return status == 1 || status == 2 || status == 5; }

 private:
  void initState();
  // Whether class code stays frozen in the background now.
  bool frozen() const;

  Parts parts_;
  const Mode mode_;
  std::vector<std::string> arguments_;  // for the next start; empty after the first
  std::vector<std::string> first_;      // the first start's, when one was set
  std::vector<std::string> following_;  // the run's own, while a first start runs ahead
  bool startFollowing_ = false;         // the first start has done its work
  bool hadFirst_ = false;               // this run began with a first start
  bool firstDone_ = false;              // ... whose class side ended with kEndStatus
  int32_t starts_ = 0;                  // class sides started in this run
  std::atomic<bool> shutdown_{false};
  bool running_ = false;  // between the class side's start and its end
  bool stop_ = false;
  bool restart_ = false;
  int32_t lastStatus_ = 0;
};

}  // namespace brevanic::runloop
