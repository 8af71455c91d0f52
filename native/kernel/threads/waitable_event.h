// Waitable events: the one object through which a completion wakes a class thread. A single
// waiter blocks on an event with a time-out; a signal sets the event's signalled byte (after
// the result words it carries) and the scheduler's pending-event flag, and the scheduler
// makes the waiter ready at its next tick.
//
// Events are pinned heap objects, so natives may keep their address. Only the VM thread
// touches them: another OS thread signals through signalFromAnyThread, which queues the
// signal in C++ memory and raises the foreign-pending flag (release); the VM thread moves
// queued signals into the events (acquire) at every scheduler tick and in the run loop's
// idle step (drainForeignSignals). The caller keeps an event alive until its signals are
// drained.
//
// Operations documented as throwing raise a ThrowRequest (kernel/calls/java_throw.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "layout/memory_words.h"
#include "layout/object_layout.h"

namespace brevanic::kernel {

struct WaitableEvent {
  ObjectHeader header;
  std::uint32_t pendingNext;  // links in the scheduler's pending-event list
  std::uint32_t pendingPrevious;
  std::uint8_t waiterPresent;  // a thread is inside waitFor
  std::uint8_t signalled;
  std::uint8_t inPendingList;
  std::uint8_t padding;
  std::uint32_t lock;     // the event's own LockRecord
  std::int32_t resultA;   // written by completions before they signal
  std::int32_t resultB;
  std::int32_t asyncState;  // asynchronous native calls
  std::int32_t completionWord;
  std::int32_t timeout;      // milliseconds for the next asynchronous wait
  std::uint32_t stateBuffer;  // pinned byte[] for a native's progress, made on first use
};
static_assert(offsetof(WaitableEvent, waiterPresent) == 20 && offsetof(WaitableEvent, lock) == 24);
static_assert(offsetof(WaitableEvent, resultA) == 28 && offsetof(WaitableEvent, stateBuffer) == 48);
static_assert(sizeof(WaitableEvent) == 52);

inline WaitableEvent& waitableEventAt(Address event) { return *at<WaitableEvent>(event); }

// A new pinned event with its lock (kernel().classes.waitableEvent).
Address newWaitableEvent();

// Blocks the current thread until the event is signalled or `micros` have passed (0 or
// less: no limit). Answers 1 when signalled, 0 on time-out, and leaves the event unsignalled. A
// signal that came before the call is not lost. Not interruptible. Throws Error when another
// thread already waits on the event.
std::int32_t waitFor(Address event, std::int64_t micros);
inline std::int32_t waitForever(Address event) { return waitFor(event, 0); }

// On the VM thread: signalled := 1 and the pending-event flag := 1; the value variants first
// store result B (respectively result A).
void signal(Address event);
void signalWithValue(Address event, std::int32_t value);
void signalWithValueA(Address event, std::int32_t value);

// From any OS thread: queues the signal for the VM thread and raises the reschedule flag.
enum class ResultWord : std::uint8_t { kNone, kA, kB };
void signalFromAnyThread(Address event, ResultWord word = ResultWord::kNone,
                         std::int32_t value = 0);

// On the VM thread: moves queued foreign signals into their events (the idle step calls it;
// every scheduler tick does through deliverPendingEvents).
void drainForeignSignals();
// The scheduler tick: drains foreign signals, then, when the pending-event flag is set,
// makes the waiter of every signalled event ready.
void deliverPendingEvents();
// Forgets the pending list and drops foreign signals still queued (the scheduler ends).
void discardPendingEvents();

// The thread's own event, made on first use (VMThread::event).
Address threadEvent(Address thread);

}  // namespace brevanic::kernel
