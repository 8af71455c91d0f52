// Native timed waiters: how a native service that started an operation on behalf of a
// class thread gets a turn on the VM thread at every idle step, until its operation is
// complete, with an optional deadline.
//
// A waiter record belongs to the service that adds it; the list links it. Each record
// carries a completion block, the record through which the operation reports to its
// waiter: another OS thread completes it by setting the signalled flag
// (OPL_os_flagSignalled, or OPL_os_wakeWaiter, which also wakes the VM thread), and the
// next idle step turns the flag into the status "signalled" and runs the record's poll
// callback. The list itself is touched on the VM thread only.
#pragma once

#include <atomic>
#include <cstdint>

namespace brevanic::runloop {

// Status words of a completion block.
enum CompletionStatus : int32_t {
  kParked = 1,
  kWaiting = 2,
  kSignalled = 3,
  kTimedOut = 4,
};

struct CompletionBlock {
  std::atomic<int32_t> status{kWaiting};
  // Called by OPL_os_wakeWaiter, on the completing thread.
  void (*wake)(CompletionBlock& block) = nullptr;
  // Milliseconds from the next idle step; that step turns it into the deadline. VM thread.
  int32_t relativeTimeoutMs = 0;
  std::atomic<int32_t> signalled{0};
};

struct TimedWaiter;
// Answers nonzero when the record is to leave the list.
using TimedWaiterPoll = int32_t (*)(TimedWaiter& record, void* userData);

struct TimedWaiter {
  TimedWaiter* next = nullptr;
  void* userData = nullptr;
  TimedWaiterPoll poll = nullptr;
  int64_t deadlineMs = 0;  // milliseconds since 1970 (system time), 0 for none
  CompletionBlock completion;
};

// Sets the block's signalled flag, seen by the next idle step. Any thread.
void OPL_os_flagSignalled(CompletionBlock& block);

class TimedWaiterList {
 public:
  static constexpr int32_t kNoDeadline = 0x7fffffff;

  // Appends the record unless it is in the list already; status "waiting", no deadline, no
  // relative time-out, not signalled. Answers its completion block.
  CompletionBlock& add(TimedWaiter& record, TimedWaiterPoll poll, void* userData);
  // Unlinks the record when it is in the list.
  void remove(TimedWaiter& record);

  // One pass at time `nowMs`: each record's relative time-out becomes its deadline; a
  // signalled flag becomes the status "signalled" (the flag is cleared), else a deadline
  // reached becomes "timed out" (the deadline is cleared); then, unless the record is
  // parked, its poll callback runs with current() naming its block, and a nonzero answer
  // unlinks it. A callback may remove its own record, no other. Answers 0 when a signalled
  // flag is set after the pass, else the milliseconds to the nearest deadline less than
  // kNoDeadline ahead, else kNoDeadline.
  int32_t run(int64_t nowMs);

  // The completion block of the record whose callback is running, else nullptr.
  CompletionBlock* current() const { return current_; }

  bool empty() const { return head_ == nullptr; }

 private:
  TimedWaiter* head_ = nullptr;
  CompletionBlock* current_ = nullptr;
};

// The process's list, run by the VM thread's idle step.
TimedWaiterList& processTimedWaiters();

}  // namespace brevanic::runloop
