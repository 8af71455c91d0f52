// Natives whose work finishes later, on another OS thread.
//
// Class code calls such a native in a loop for as long as AsyncNativeCall::next answers
// true. The native starts its operation, asks to wait (waitFor), and returns; the calling
// class thread then blocks until the operation completes or the time-out passes, and calls
// the native again to collect the result.
//
// The call's state lives in the calling thread's own waitable event (kernel/threads/
// waitable_event.h): its state word, time-out and completion word, and a pinned state
// buffer in which the native keeps its progress between calls. The operation completes by
// signalling that event with its result (completeAsyncCall, from any OS thread), so a
// completion reaches the waiter the way every other signal does: through the foreign
// signal queue, at the next scheduler tick. A completion that comes before the wait is kept.
//
// A native may leave a clean-up function on its call (setCleanup), for what its operation
// holds outside the heap: it runs once, when the call ends (next answers false). A call that
// never ends, because its thread or its class side ended, never runs it; the next call that
// starts on an event at that address drops it.
#pragma once

#include <cstdint>

#include "layout/memory_words.h"

namespace brevanic::kernel {

class ThreadScheduler;

// Bytes of a call's state buffer; the native layer hands the same number to the class side
// (runloop/native_constant.h).
inline constexpr std::int32_t kAsyncStateBufferBytes = 128;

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

  // The call of the running thread; its event is made on first use.
  static AsyncNativeCall ofCurrentThread(ThreadScheduler& scheduler);
  explicit AsyncNativeCall(Address event) : event_(event) {}

  // The loop condition of class code around the native. A state outside the table is the
  // fatal error "Undefined asynch state".
  bool next(ThreadScheduler& scheduler);

  // For the native.
  State state() const;
  void waitFor(std::int32_t timeoutMs);  // 0: no limit
  void recallAfterOthers();
  // Replaces the call's clean-up; `function` gets the event and `data`.
  using Cleanup = void (*)(Address event, void* data);
  void setCleanup(Cleanup function, void* data);
  std::int32_t result() const;  // what the completion brought (the event's result B)
  Address event() const { return event_; }  // pinned: other OS threads may keep it
  Address stateBuffer() const;  // pinned byte[kAsyncStateBufferBytes], made by next()

  // For tests of the state machine's guard.
  void setRawState(std::int32_t state);

 private:
  Address event_;
};

// When the event carries a clean-up, calls it once and clears it. VM thread.
void OPL_os_runCleanup(Address event);

// Ends the call on the event without its result, as an exception thrown from the loop
// around the native does: the state goes back to idle (so the thread's next call starts
// afresh instead of ending at once), the time-out is cleared and the clean-up runs. A call
// that is already idle is left alone. VM thread.
void cancelAsyncCall(Address event);

// Any OS thread: the operation of the call whose event this is finished with `result`.
void completeAsyncCall(Address event, std::int32_t result);

}  // namespace brevanic::kernel
