#include "kernel/calls/async_native_call.h"

#include <unordered_map>

#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/threads/thread_scheduler.h"
#include "kernel/threads/waitable_event.h"
#include "system/fatal.h"

namespace brevanic::kernel {

namespace {

struct PendingCleanup {
  AsyncNativeCall::Cleanup function;
  void* data;
};

// Clean-ups by event: the event is a heap object with no room for a native pointer, and
// it is pinned, so its address names it while it lives. VM thread only. Made with the first
// clean-up: most calls register none, and each call's start and end look here (on ARMv5 a
// function's static would cost a guard call and a memory barrier each time).
std::unordered_map<Address, PendingCleanup>* cleanups = nullptr;

}  // namespace

void OPL_os_runCleanup(Address event) {
  if (cleanups == nullptr || cleanups->empty()) return;
  const auto found = cleanups->find(event);
  if (found == cleanups->end()) return;
  const PendingCleanup cleanup = found->second;
  cleanups->erase(found);
  cleanup.function(event, cleanup.data);
}

void cancelAsyncCall(Address event) {
  WaitableEvent& e = waitableEventAt(event);
  if (e.asyncState == AsyncNativeCall::kIdle) return;
  e.asyncState = AsyncNativeCall::kIdle;
  e.timeout = 0;
  e.completionWord = 0;
  OPL_os_runCleanup(event);
}

void AsyncNativeCall::setCleanup(Cleanup function, void* data) {
  if (function == nullptr) {
    if (cleanups != nullptr) cleanups->erase(event_);
    return;
  }
  if (cleanups == nullptr) cleanups = new std::unordered_map<Address, PendingCleanup>;
  (*cleanups)[event_] = {function, data};
}

AsyncNativeCall AsyncNativeCall::ofCurrentThread(ThreadScheduler& scheduler) {
  return AsyncNativeCall(threadEvent(scheduler.currentThread()));
}

AsyncNativeCall::State AsyncNativeCall::state() const {
  return static_cast<State>(waitableEventAt(event_).asyncState);
}

void AsyncNativeCall::waitFor(std::int32_t timeoutMs) {
  WaitableEvent& e = waitableEventAt(event_);
  e.asyncState = kWaiting;
  e.timeout = timeoutMs;
}

void AsyncNativeCall::recallAfterOthers() { waitableEventAt(event_).asyncState = kRecall; }

std::int32_t AsyncNativeCall::result() const { return waitableEventAt(event_).resultB; }

Address AsyncNativeCall::stateBuffer() const { return waitableEventAt(event_).stateBuffer; }

void AsyncNativeCall::setRawState(std::int32_t state) { waitableEventAt(event_).asyncState = state; }

bool AsyncNativeCall::next(ThreadScheduler& scheduler) {
  if (waitableEventAt(event_).stateBuffer == 0) {
    kernel().heap->pinNextAllocation();
    Address buffer = kernel().heap->newArray(kAsyncStateBufferBytes, kernel().classes.byteArray);
    waitableEventAt(event_).stateBuffer = buffer;  // the event is pinned: no move meanwhile
  }
  WaitableEvent& e = waitableEventAt(event_);
  e.completionWord = 0;
  switch (e.asyncState) {
    case kIdle:
      // Left by a call that never ended.
      if (cleanups != nullptr && !cleanups->empty()) cleanups->erase(event_);
      e.asyncState = kFirstCall;
      e.signalled = 0;
      e.timeout = 0;
      return true;
    case kWaiting: {
      const std::int64_t micros = std::int64_t{e.timeout} * 1000;
      const bool signalled = kernel::waitFor(event_, micros) != 0;
      WaitableEvent& after = waitableEventAt(event_);
      after.timeout = 0;
      after.asyncState = signalled ? kSignalled : kTimedOut;
      return true;
    }
    case kFirstCall:
    case kSignalled:
    case kTimedOut:
      scheduler.pollReschedule();
      waitableEventAt(event_).asyncState = kIdle;
      waitableEventAt(event_).completionWord = 0;
      OPL_os_runCleanup(event_);
      return false;
    case kRecall:
      scheduler.pollReschedule();
      waitableEventAt(event_).asyncState = kSignalled;
      return true;
    default: system::OPL_os_fatalError(u"Undefined asynch state");
  }
}

void completeAsyncCall(Address event, std::int32_t result) {
  signalFromAnyThread(event, ResultWord::kB, result);
}

}  // namespace brevanic::kernel
