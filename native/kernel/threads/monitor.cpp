#include "kernel/threads/monitor.h"

#include <algorithm>

#include "kernel/calls/exception_support.h"
#include "kernel/classes/class_records.h"
#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/thread_scheduler.h"
#include "layout/lock_record.h"
#include "layout/vm_thread.h"
#include "system/fatal.h"

namespace brevanic::kernel {

extern "C" {
std::uint32_t brevanic_lockRecordClassWord = 0;
}

namespace {

LockRecord& recordAt(Address record) { return *at<LockRecord>(record); }

// The word that holds the object's lock state: its lock word, or its side-table slot.
std::uint32_t& lockCell(Address object) {
  std::uint32_t& word = at<ObjectHeader>(object)->lock;
  if ((word & 1) == 0) return word;
  Address table = kernelRoot(KernelRoot::kLockSideTable);
  return wordAt(table + kArrayElementsOffset + 4 * (word >> 1));
}

bool isLockRecord(Address state) {
  return state != 0 &&
         at<ObjectHeader>(state)->classWord == classRecordAt(kernel().classes.lockRecord).vtable;
}

bool isOwner(Address record, Address thread) {
  const LockRecord& r = recordAt(record);
  return r.owner == thread && (r.flags & kLockRecordLocked) != 0;
}

[[noreturn]] void illegalState() {
  throwJava(newException(kernel().classes.illegalMonitorStateException));
}

ThreadScheduler& scheduler() {
  if (!ThreadScheduler::exists()) {
    system::OPL_os_fatalError(u"Monitor held by another thread: no scheduler to wait in");
  }
  return ThreadScheduler::instance();
}

// The owner's list of held records.
void pushHeld(Address record, Address thread) {
  recordAt(record).nextHeld = vmThreadAt(thread).heldLocks;
  vmThreadAt(thread).heldLocks = record;
}

void removeHeld(Address record, Address thread) {
  std::uint32_t* link = &vmThreadAt(thread).heldLocks;
  while (*link != 0 && *link != record) link = &recordAt(*link).nextHeld;
  if (*link == record) *link = recordAt(record).nextHeld;
  recordAt(record).nextHeld = 0;
}

// A priority-ordered queue of threads, linked through one of two fields of VMThread.
struct ThreadQueue {
  std::uint32_t LockRecord::*head;
  std::uint32_t VMThread::*next;
  std::uint32_t VMThread::*holder;

  void insert(Address record, Address thread) const {
    std::int32_t priority = vmThreadAt(thread).effectivePriority;
    std::uint32_t* link = &(recordAt(record).*head);
    while (*link != 0 && vmThreadAt(*link).effectivePriority >= priority) {
      link = &(vmThreadAt(*link).*next);
    }
    vmThreadAt(thread).*next = *link;
    *link = thread;
    vmThreadAt(thread).*holder = record;
  }

  void remove(Address thread) const {
    Address record = vmThreadAt(thread).*holder;
    if (record == 0) return;
    std::uint32_t* link = &(recordAt(record).*head);
    while (*link != 0 && *link != thread) link = &(vmThreadAt(*link).*next);
    if (*link == thread) *link = vmThreadAt(thread).*next;
    vmThreadAt(thread).*next = 0;
    vmThreadAt(thread).*holder = 0;
  }

  Address first(Address record) const { return recordAt(record).*head; }
};

constexpr ThreadQueue kEntryQueue{&LockRecord::entryQueue, &VMThread::entryQueueNext,
                                  &VMThread::entryQueueLock};
constexpr ThreadQueue kWaitSet{&LockRecord::waitSet, &VMThread::waitSetNext,
                               &VMThread::waitSetLock};

// Gives the thread a new effective priority and keeps its place right in whatever ready
// list, entry queue or wait set holds it.
void setEffectivePriority(Address thread, std::int32_t priority) {
  VMThread& t = vmThreadAt(thread);
  if (t.effectivePriority == priority) return;
  t.effectivePriority = priority;
  if (ThreadScheduler::exists()) ThreadScheduler::instance().repositionReady(thread);
  if (Address record = t.entryQueueLock; record != 0) {
    kEntryQueue.remove(thread);
    kEntryQueue.insert(record, thread);
  }
  if (Address record = t.waitSetLock; record != 0) {
    kWaitSet.remove(thread);
    kWaitSet.insert(record, thread);
  }
}

// Lends the waiter's priority to the owner of `record`, and on along the records that the
// owners themselves wait to enter.
void inheritPriority(Address record, std::int32_t priority) {
  while (record != 0) {
    Address owner = recordAt(record).owner;
    if (owner == 0 || vmThreadAt(owner).effectivePriority >= priority) return;
    recordAt(record).flags |= kLockRecordRaisedPriority;
    setEffectivePriority(owner, priority);
    record = vmThreadAt(owner).entryQueueLock;
  }
}

// The owner's priority once it no longer borrows through `released`: its own, or the
// highest of the first waiters of the records it still holds.
void restorePriority(Address owner) {
  std::int32_t priority = vmThreadAt(owner).basePriority;
  for (Address held = vmThreadAt(owner).heldLocks; held != 0; held = recordAt(held).nextHeld) {
    if (Address waiter = kEntryQueue.first(held); waiter != 0) {
      priority = std::max(priority, vmThreadAt(waiter).effectivePriority);
    }
  }
  setEffectivePriority(owner, priority);
}

// Gives the record up completely: to the first thread of the entry queue, which becomes
// ready, or to nobody. Answers whether another thread may now come before the owner: one
// was handed the record, or the owner gave back a borrowed priority.
bool release(Address record) {
  LockRecord& r = recordAt(record);
  Address owner = r.owner;
  removeHeld(record, owner);
  bool rivals = false;
  if ((r.flags & kLockRecordRaisedPriority) != 0) {
    r.flags &= static_cast<std::uint8_t>(~kLockRecordRaisedPriority);
    restorePriority(owner);
    rivals = true;
  }
  Address next = kEntryQueue.first(record);
  if (next == 0) {
    r.owner = 0;
    r.flags &= static_cast<std::uint8_t>(~kLockRecordLocked);
    return rivals;
  }
  kEntryQueue.remove(next);
  r.owner = next;
  r.recursion = 0;
  pushHeld(record, next);
  scheduler().makeReady(next);
  return true;
}

void enterRecord(Address record, Address thread) {
  LockRecord& r = recordAt(record);
  if (isOwner(record, thread)) {
    ++r.recursion;
    return;
  }
  if ((r.flags & kLockRecordLocked) == 0) {
    r.flags |= kLockRecordLocked;
    r.owner = thread;
    r.recursion = 0;
    pushHeld(record, thread);
    return;
  }
  ThreadScheduler& threads = scheduler();
  inheritPriority(record, vmThreadAt(thread).effectivePriority);
  kEntryQueue.insert(record, thread);
  // Only a hand-off makes this thread the owner; anything else that readies it early finds
  // it still queued and it blocks again.
  do {
    threads.block();
  } while (recordAt(record).owner != thread);
}

// Releases one level of a record the thread owns; answers whether it gave the record up
// in a way that may put another thread first (release).
bool exitRecord(Address record) {
  LockRecord& r = recordAt(record);
  if (r.recursion > 0) {
    --r.recursion;
    return false;
  }
  return release(record);
}

// A record for the lock state in `cell`: the record already there, or a new one that takes
// over a thin owner. Allocation may collect, so the cell is found again afterwards.
Address inflate(Address object) {
  if (std::uint32_t state = lockCell(object); isLockRecord(state)) return state;
  Address record = kernel().heap->newObject(kernel().classes.lockRecord);
  std::uint32_t& cell = lockCell(object);
  if (cell != 0) {
    recordAt(record).flags = kLockRecordLocked;
    recordAt(record).owner = cell;
    pushHeld(record, cell);
  }
  cell = record;
  brevanic_lockRecordClassWord = at<ObjectHeader>(record)->classWord;
  return record;
}

}  // namespace

void monitorEnter(ExecutionContext& context, Address object) {
  std::uint32_t& cell = lockCell(object);
  if (cell == 0) {
    cell = context.thread;
    return;
  }
  enterRecord(inflate(object), context.thread);
}

bool monitorTryEnter(ExecutionContext& context, Address object) {
  std::uint32_t state = lockCell(object);
  if (state == 0) {
    lockCell(object) = context.thread;
    return true;
  }
  if (state != context.thread &&
      !(isLockRecord(state) && (isOwner(state, context.thread) ||
                                (recordAt(state).flags & kLockRecordLocked) == 0))) {
    return false;
  }
  enterRecord(inflate(object), context.thread);
  return true;
}

void monitorExit(ExecutionContext& context, Address object) {
  std::uint32_t& cell = lockCell(object);
  if (cell == context.thread) {
    cell = 0;
    return;
  }
  if (!isLockRecord(cell)) illegalState();
  lockRecordExit(context, cell);
}

void lockRecordEnter(ExecutionContext& context, Address record) {
  enterRecord(record, context.thread);
}

void lockRecordExit(ExecutionContext& context, Address record) {
  if (!isOwner(record, context.thread)) illegalState();
  // A thread of higher priority that was handed the record runs at once. A release nobody
  // was waiting for leaves the scheduler alone: no thread can have come before this one.
  if (exitRecord(record) && ThreadScheduler::exists()) ThreadScheduler::instance().yieldCurrent();
}

bool isHeldByCurrentThread(const ExecutionContext& context, Address object) {
  std::uint32_t state = lockCell(object);
  if (state == context.thread) return true;
  return isLockRecord(state) && isOwner(state, context.thread);
}

Address exitForUnwind(ExecutionContext& context, Address exception, Address object) {
  std::uint32_t& cell = lockCell(object);
  if (cell == context.thread) {
    cell = 0;
    return exception;
  }
  if (isLockRecord(cell) && isOwner(cell, context.thread)) {
    exitRecord(cell);
    return exception;
  }
  if (exception == kernel().heap->outOfMemoryError()) return exception;
  return kernelRoot(KernelRoot::kIllegalMonitorStateException);
}

Address lockRecordOf(Address object, bool create) {
  std::uint32_t state = lockCell(object);
  if (isLockRecord(state)) return state;
  return create ? inflate(object) : 0;
}

std::int32_t monitorWait(ExecutionContext& context, Address record, std::int64_t micros,
                         bool interruptible) {
  Address thread = context.thread;
  if (!isOwner(record, thread)) illegalState();
  VMThread& t = vmThreadAt(thread);
  if (interruptible && t.interrupted != 0) return 1;
  ThreadScheduler& threads = scheduler();
  std::uint16_t depth = recordAt(record).recursion;
  t.interruptibleWait = interruptible ? 1 : 0;
  kWaitSet.insert(record, thread);
  if (micros > 0) threads.addToTimedList(thread, micros);
  release(record);
  threads.block();
  // Notified, timed out or interrupted. An interrupt must not reach the thread while it
  // waits to enter again: it would leave the entry queue without owning the record.
  t.interruptibleWait = 0;
  kWaitSet.remove(thread);
  threads.removeFromTimedList(thread);
  enterRecord(record, thread);
  recordAt(record).recursion = depth;
  return 0;
}

void monitorNotify(ExecutionContext& context, Address record) {
  Address owner = context.thread;
  if (!isOwner(record, owner)) illegalState();
  Address waiter = kWaitSet.first(record);
  if (waiter == 0) return;
  std::int32_t priority = vmThreadAt(waiter).effectivePriority;
  if (priority > vmThreadAt(owner).effectivePriority) {
    recordAt(record).flags |= kLockRecordRaisedPriority;
    setEffectivePriority(owner, priority);
  }
  kWaitSet.remove(waiter);
  ThreadScheduler& threads = scheduler();
  threads.removeFromTimedList(waiter);
  threads.makeReady(waiter);
}

void monitorNotifyAll(ExecutionContext& context, Address record) {
  if (!isOwner(record, context.thread)) illegalState();
  while (kWaitSet.first(record) != 0) monitorNotify(context, record);
}

void leaveWaitSet(Address thread) { kWaitSet.remove(thread); }

void wakeAllWaiters(Address record) {
  ThreadScheduler& threads = scheduler();
  while (Address waiter = kWaitSet.first(record)) {
    kWaitSet.remove(waiter);
    threads.removeFromTimedList(waiter);
    threads.makeReady(waiter);
  }
}

void restoreEffectivePriority(Address thread) { restorePriority(thread); }

}  // namespace brevanic::kernel
