// Monitors of objects: the lock-word protocol. A lock word (or, for an image object whose
// word is odd 2k+1, slot k of the lock side table) holds 0 when free, the owning VMThread
// for a lock held once, or a LockRecord once the lock was re-entered. The owner of the
// running thread is ExecutionContext::thread.
//
// Waiting for a lock another thread holds needs the scheduler, which is not part of the
// kernel yet: contention is a fatal VM error until then.
#pragma once

#include "kernel/execution_context.h"
#include "kernel/memory_words.h"

namespace brevanic::kernel {

// `object` is not null. Re-entry inflates the lock to a LockRecord (allocation).
void monitorEnter(ExecutionContext& context, Address object);

// Releases one level; a thread that does not hold the lock gets a new
// IllegalMonitorStateException (raised as JavaThrow).
void monitorExit(ExecutionContext& context, Address object);

bool isHeldByCurrentThread(const ExecutionContext& context, Address object);

// For exception dispatch out of a synchronized frame: releases one level and answers the
// exception; when the thread does not hold the lock, answers the preallocated
// IllegalMonitorStateException instead (the heap's preallocated OutOfMemoryError passes
// unchanged).
Address exitForUnwind(ExecutionContext& context, Address exception, Address object);

}  // namespace brevanic::kernel
