/*
 * Lets one class thread sleep on an event until a completion or a time-out wakes it. waitFor links
 * the event into the pending list and waits on the event's own lock; a signal only sets bytes and
 * a flag, and deliverPendingEvents later walks the list and wakes the waiter. Signals from other
 * OS threads take a detour through a mutex-guarded queue, which the VM thread empties before that
 * walk.
 */
#include "kernel/threads/waitable_event.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "kernel/calls/java_throw.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/gc_roots.h"
#include "kernel/heap/heap.h"
#include "kernel/threads/execution_context.h"
#include "kernel/threads/monitor.h"
#include "kernel/threads/record_list.h"
#include "kernel/threads/thread_scheduler.h"
#include "layout/lock_record.h"
#include "layout/vm_thread.h"

namespace brevanic::kernel {

namespace {

// The scheduler's side, VM thread only: events whose waiter blocks or is about to.
Address pendingHead = 0;
// Set by a signal and cleared by the tick, so a tick without news skips the list walk.
bool pendingFlag = false;

struct ForeignSignal {
  Address event;
  ResultWord word;
  std::int32_t value;
};

// Signals of other OS threads. The mutex orders the queue; the flag spares the VM thread the
// mutex at ticks without foreign signals.
std::mutex foreignMutex;
std::vector<ForeignSignal> foreignQueue;
std::atomic<std::uint32_t> foreignPending{0};

constexpr RecordLinks<WaitableEvent> kPendingLinks{
    &WaitableEvent::pendingNext, &WaitableEvent::pendingPrevious, &WaitableEvent::inPendingList};

void addPending(Address event) {
  if (waitableEventAt(event).inPendingList == 0)
    linkRecord(pendingHead, event, 0, pendingHead, kPendingLinks);
}

void removePending(Address event) { unlinkRecord(pendingHead, event, kPendingLinks); }

Address newPinnedEvent(Address lock) {
  // The pin applies to the next allocation, so nothing may be allocated between these two calls.
  kernel().heap->pinNextAllocation();
  Address event = kernel().heap->newObject(kernel().classes.waitableEvent);
  waitableEventAt(event).lock = lock;
  return event;
}

}  // namespace

Address newWaitableEvent() {
  Address lock = kernel().heap->newObject(kernel().classes.lockRecord);
  if (kernel().roots == nullptr) return newPinnedEvent(lock);
  // Allocating the event can move the lock record. The handle follows it, and the lock word is
  // written again from the handle because the address passed in may be stale by then. Without
  // roots there is nothing to register the handle with.
  Handle held(*kernel().roots, lock);
  Address event = newPinnedEvent(lock);
  waitableEventAt(event).lock = held.get();
  return event;
}

Address threadEvent(Address thread) {
  if (vmThreadAt(thread).event == 0) {
    Address event = newWaitableEvent();
    vmThreadAt(thread).event = event;
  }
  return vmThreadAt(thread).event;
}

std::int32_t waitFor(Address event, std::int64_t micros) {
  ExecutionContext& context = currentContext();
  Address lock = waitableEventAt(event).lock;
  lockRecordEnter(context, lock);
  WaitableEvent& e = waitableEventAt(event);
  // The check comes before the event is changed, so the thread already waiting keeps its state;
  // the lock is given back before the throw.
  if (e.waiterPresent != 0) {
    lockRecordExit(context, lock);
    throw ThrowRequest{ThrowableKind::kError, nullptr};
  }
  e.waiterPresent = 1;
  // An earlier signal skips the wait and is consumed below. Otherwise the event must be in the
  // list before the thread blocks, since the tick finds waiters only there.
  if (e.signalled == 0) {
    addPending(event);
    monitorWait(context, lock, micros > 0 ? micros : 0, false);
  }
  removePending(event);
  e.waiterPresent = 0;
  // The byte tells the two ways out of the wait apart: still 0 after a time-out, 1 after a signal.
  // It is read before it is cleared for the next wait.
  std::int32_t answer = e.signalled;
  e.signalled = 0;
  lockRecordExit(context, lock);
  return answer;
}

void signal(Address event) {
  waitableEventAt(event).signalled = 1;
  pendingFlag = true;
}

void signalWithValue(Address event, std::int32_t value) {
  waitableEventAt(event).resultB = value;
  signal(event);
}

void signalWithValueA(Address event, std::int32_t value) {
  waitableEventAt(event).resultA = value;
  signal(event);
}

void signalFromAnyThread(Address event, ResultWord word, std::int32_t value) {
  {
    std::lock_guard<std::mutex> hold(foreignMutex);
    foreignQueue.push_back({event, word, value});
  }
  // Raised after the push, so a drain that sees the flag also finds the entry.
  foreignPending.store(1, std::memory_order_release);
  ThreadScheduler::setRescheduleFlag();
}

void drainForeignSignals() {
  // The flag is taken down before the queue is swapped out: a signal pushed after the swap raises
  // it again and is found at the next tick.
  if (foreignPending.exchange(0, std::memory_order_acquire) == 0) return;
  // Kept between drains so that a steady flow of signals allocates nothing.
  static std::vector<ForeignSignal> drained;
  {
    std::lock_guard<std::mutex> hold(foreignMutex);
    drained.swap(foreignQueue);
  }
  for (const ForeignSignal& s : drained) {
    switch (s.word) {
      case ResultWord::kNone: signal(s.event); break;
      case ResultWord::kA: signalWithValueA(s.event, s.value); break;
      case ResultWord::kB: signalWithValue(s.event, s.value); break;
    }
  }
  drained.clear();
}

void deliverPendingEvents() {
  drainForeignSignals();
  if (!pendingFlag) return;
  // Cleared before the walk, because the walk may set it again for a waiter that has not blocked
  // yet.
  pendingFlag = false;
  for (Address event = pendingHead; event != 0;) {
    WaitableEvent& e = waitableEventAt(event);
    // Read first, as removePending unlinks the event from the list.
    Address next = e.pendingNext;
    if (e.signalled != 0) {
      if (at<LockRecord>(e.lock)->waitSet != 0) {
        wakeAllWaiters(e.lock);
        removePending(event);
      } else {
        pendingFlag = true;  // the waiter is not in the wait set yet: look again next tick
      }
    }
    event = next;
  }
}

void discardPendingEvents() {
  pendingHead = 0;
  pendingFlag = false;
  std::lock_guard<std::mutex> hold(foreignMutex);
  foreignQueue.clear();
  foreignPending.store(0, std::memory_order_relaxed);
}

}  // namespace brevanic::kernel
