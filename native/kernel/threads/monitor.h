// Monitors of objects: the lock-word protocol. A lock word (or, for an image object whose
// word is odd 2k+1, slot k of the lock side table) holds 0 when free, the owning VMThread
// for a lock held once, or a LockRecord once the lock was re-entered, contended or waited
// on. The owner of the running thread is ExecutionContext::thread.
//
// A LockRecord keeps its owner's re-entries, an entry queue of threads blocked in enter and
// a wait set, both ordered by effective priority (first in, first out among equals), and
// the link in its owner's list of held records. A thread that blocks on a record lends its
// priority to the owner, and along the chain of records the owners themselves wait for;
// the owner drops back when it releases the record. Releasing hands the record straight to
// the first thread of the entry queue.
//
// Blocking needs the thread scheduler; without one, contention is a fatal VM error.
// Operations documented as throwing raise a new IllegalMonitorStateException (JavaThrow).
#pragma once

#include <cstdint>

#include "kernel/threads/execution_context.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

// `object` is not null. Re-entry and contention inflate the lock (allocation); contention
// blocks until the record is handed over.
void monitorEnter(ExecutionContext& context, Address object);

// Enters when the lock is free or the thread holds it already, and answers true; answers
// false, changing nothing, when another thread holds it. Never blocks: the native thread
// takes monitors this way.
bool monitorTryEnter(ExecutionContext& context, Address object);

// Releases one level; throws when the thread does not hold the lock. Releasing an inflated
// lock for good gives way to a thread of higher priority that got it.
void monitorExit(ExecutionContext& context, Address object);

bool isHeldByCurrentThread(const ExecutionContext& context, Address object);

// For exception dispatch out of a synchronized frame: releases one level (handing the
// record on, without giving way) and answers the exception; when the thread does not hold
// the lock, answers the preallocated IllegalMonitorStateException instead (the heap's
// preallocated OutOfMemoryError passes unchanged).
Address exitForUnwind(ExecutionContext& context, Address exception, Address object);

// The object's LockRecord; when there is none, inflates when `create` is set, else 0.
Address lockRecordOf(Address object, bool create);

// Object.wait on an inflated lock the thread holds (else throws): releases it fully, waits
// for a notify, the time-out (0 = none) or, when interruptible, an interrupt, then takes it
// back at the same depth. Answers 1 at once, releasing nothing, when interruptible and the
// thread's interrupted flag is set; else 0.
std::int32_t monitorWait(ExecutionContext& context, Address record, std::int64_t micros,
                         bool interruptible);
// Make the first waiter, or every waiter, ready to compete for the lock; throw when the
// thread does not hold it.
void monitorNotify(ExecutionContext& context, Address record);
void monitorNotifyAll(ExecutionContext& context, Address record);

// Enter and exit of a LockRecord itself (a thread's join lock); exit throws when the
// thread does not own it.
void lockRecordEnter(ExecutionContext& context, Address record);
void lockRecordExit(ExecutionContext& context, Address record);

// For the scheduler: takes an interrupted thread out of the wait set that holds it; makes
// every waiter of a record ready (the join lock of a thread that ends); sets a thread's
// effective priority again after its base priority changed (its base, or what the first
// waiters of the records it holds lend it), its place in every list kept right.
void leaveWaitSet(Address thread);
void wakeAllWaiters(Address record);
void restoreEffectivePriority(Address thread);

}  // namespace brevanic::kernel
