/*
 * Lets an operation that finishes on another OS thread wake the class thread waiting for it.
 * complete() publishes the result, pushes the completion on a shared lock-free list and sets the
 * reschedule flag; deliverAsyncCompletions later empties that list and readies the waiters.
 * AsyncNativeCall::next drives this from a loop, blocking in wait() when the native asked for it.
 */
#include "kernel/async_native_call.h"

#include "kernel/thread_scheduler.h"
#include "system/fatal.h"

namespace brevanic::kernel {

namespace {
std::atomic<AsyncCompletion*> postedHead{nullptr};
}  // namespace

void AsyncCompletion::complete(std::int32_t result) {
  result_.store(result, std::memory_order_relaxed);
  signalled_.store(1, std::memory_order_release);
  // Already on the list: a second push would overwrite nextPosted_ and break the links, so only
  // the result is replaced.
  if (posted_.exchange(true, std::memory_order_acq_rel)) return;
  AsyncCompletion* head = postedHead.load(std::memory_order_relaxed);
  do {
    nextPosted_ = head;
  } while (!postedHead.compare_exchange_weak(head, this, std::memory_order_release,
                                             std::memory_order_relaxed));
  ThreadScheduler::setRescheduleFlag();
}

bool AsyncCompletion::wait(ThreadScheduler& scheduler, std::int32_t timeoutMs) {
  Address self = scheduler.currentThread();
  const bool timed = timeoutMs > 0;
  // Milliseconds to microseconds, widened first so the product cannot overflow 32 bits.
  if (timed) scheduler.addToTimedList(self, std::int64_t{timeoutMs} * 1000);
  waiter_ = self;
  // The tick inside block() takes posted completions, this one included, so a completion
  // that came before the block still readies this thread.
  while (!signalled()) {
    if (timed && vmThreadAt(self).inTimedList == 0) break;  // the time-out passed
    scheduler.block();
  }
  waiter_ = 0;
  scheduler.removeFromTimedList(self);
  return signalled();
}

void deliverAsyncCompletions(ThreadScheduler& scheduler) {
  if (postedHead.load(std::memory_order_relaxed) == nullptr) return;
  AsyncCompletion* c = postedHead.exchange(nullptr, std::memory_order_acquire);
  while (c != nullptr) {
    // The link is read before posted_ is cleared: from then on another thread may complete this
    // object again and rewrite nextPosted_.
    AsyncCompletion* next = c->nextPosted_;
    c->posted_.store(false, std::memory_order_release);
    if (c->waiter_ != 0) {
      scheduler.removeFromTimedList(c->waiter_);
      scheduler.makeReady(c->waiter_);
    }
    c = next;
  }
}

bool AsyncNativeCall::next(ThreadScheduler& scheduler) {
  switch (state_) {
    case kIdle:
      state_ = kFirstCall;
      completion_.reset();
      timeoutMs_ = 0;
      return true;
    case kWaiting:
      state_ = completion_.wait(scheduler, timeoutMs_) ? kSignalled : kTimedOut;
      timeoutMs_ = 0;
      return true;
    case kFirstCall:
    case kSignalled:
    case kTimedOut:
      scheduler.pollReschedule();
      state_ = kIdle;
      completion_.reset();
      return false;
    case kRecall:
      scheduler.pollReschedule();
      // No completion is involved here; the native's next run sees kSignalled, and the loop ends
      // after it unless it asks again.
      state_ = kSignalled;
      return true;
    default: system::OPL_os_fatalError(u"Undefined asynch state");
  }
}

}  // namespace brevanic::kernel
