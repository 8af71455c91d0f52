// Natives whose work finishes later, on another OS thread.
//
// Class code calls such a native in a loop for as long as AsyncNativeCall::next answers
// true. The native starts its operation, asks to wait (waitFor), and returns; the calling
// class thread then blocks until the operation's AsyncCompletion is completed or the
// time-out passes, and calls the native again to collect the result.
//
// complete() is the only operation for other OS threads: it stores the result and the
// signal with release order and posts the completion on a lock-free list. It never touches
// the heap or the scheduler. The VM thread takes the posted completions at every scheduler
// tick and makes each one's waiting thread ready; nothing else wakes.
#pragma once

#include <atomic>
#include <cstdint>

#include "kernel/memory_words.h"

namespace brevanic::kernel {

class ThreadScheduler;

class AsyncCompletion {
 public:
  AsyncCompletion() = default;
  AsyncCompletion(const AsyncCompletion&) = delete;
  AsyncCompletion& operator=(const AsyncCompletion&) = delete;

  // Any OS thread: the operation finished with `result`. A second completion before reset
  // only replaces the result. The completion must stay alive until the VM thread has
  // taken it (its owner outlives the operations it starts).
  void complete(std::int32_t result);

  // VM thread.
  bool signalled() const { return signalled_.load(std::memory_order_acquire) != 0; }
  std::int32_t result() const { return result_.load(std::memory_order_relaxed); }
  void reset() { signalled_.store(0, std::memory_order_relaxed); }
  // Blocks the current class thread until completed, or for at most timeoutMs (0: no
  // limit). Answers whether it was completed.
  bool wait(ThreadScheduler& scheduler, std::int32_t timeoutMs);

 private:
  friend void deliverAsyncCompletions(ThreadScheduler& scheduler);

  std::atomic<std::uint32_t> signalled_{0};
  std::atomic<std::int32_t> result_{0};
  std::atomic<bool> posted_{false};  // on the posted list
  AsyncCompletion* nextPosted_ = nullptr;
  Address waiter_ = 0;  // the blocked thread, VM thread only
};

// VM thread, from the scheduler's tick: readies the waiters of every posted completion.
void deliverAsyncCompletions(ThreadScheduler& scheduler);

// The asynchronous-call state of a class thread.
class AsyncNativeCall {
 public:
  enum State : std::int32_t {
    kIdle = 0,
    kWaiting = 1,    // the native started an operation and waits for its completion
    kFirstCall = 2,
    kSignalled = 3,  // completed, or called again after other threads ran
    kTimedOut = 4,
    kRecall = 5,     // the native asks to be called again after other threads ran
  };

  // The loop condition of class code around the native. A state outside the table is the
  // fatal error "Undefined asynch state".
  bool next(ThreadScheduler& scheduler);

  // For the native.
  State state() const { return static_cast<State>(state_); }
  void waitFor(std::int32_t timeoutMs) {
    state_ = kWaiting;
    timeoutMs_ = timeoutMs;
  }
  void recallAfterOthers() { state_ = kRecall; }
  AsyncCompletion& completion() { return completion_; }

  // For tests of the state machine's guard.
  void setRawState(std::int32_t state) { state_ = state; }

 private:
  std::int32_t state_ = kIdle;
  std::int32_t timeoutMs_ = 0;
  AsyncCompletion completion_;
};

}  // namespace brevanic::kernel
