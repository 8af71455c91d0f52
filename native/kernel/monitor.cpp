/*
 * Takes and releases object monitors by rewriting one lock cell per object, which lockCell finds.
 * A first hold stores just the thread; a re-entry replaces it with a LockRecord, which stays in
 * the cell after release and is taken again from there. monitorExit and exitForUnwind share
 * releaseOneLevel and differ in how they report a lock that is not held.
 */
#include "kernel/monitor.h"

#include "kernel/class_records.h"
#include "kernel/exception_support.h"
#include "kernel/heap.h"
#include "kernel/kernel_classes.h"
#include "kernel/kernel_roots.h"
#include "kernel/lock_record.h"
#include "system/fatal.h"

namespace brevanic::kernel {

namespace {

// The word that holds the object's lock state: its lock word, or its side-table slot.
std::uint32_t& lockCell(Address object) {
  std::uint32_t& word = at<ObjectHeader>(object)->lock;
  // An odd word is an index: 7 means slot 3, 12 bytes past the first array element.
  if ((word & 1) == 0) return word;
  Address table = kernelRoot(KernelRoot::kLockSideTable);
  return wordAt(table + kArrayElementsOffset + 4 * (word >> 1));
}

bool isLockRecord(Address state) {
  // Zero is ruled out before the header is read. The class word then tells a record from a thread,
  // which the cell may hold as well.
  return state != 0 &&
         at<ObjectHeader>(state)->classWord == classRecordAt(kernel().classes.lockRecord).vtable;
}

[[noreturn]] void contention() {
  system::OPL_os_fatalError(u"Monitor held by another thread: no scheduler to wait in");
}

// Releases one level when the thread holds the lock; false when it does not.
bool releaseOneLevel(const ExecutionContext& context, Address object) {
  std::uint32_t& cell = lockCell(object);
  if (cell == context.thread) {
    cell = 0;
    return true;
  }
  if (!isLockRecord(cell)) return false;
  auto* record = at<LockRecord>(cell);
  if (record->owner != context.thread || (record->flags & kLockRecordLocked) == 0) return false;
  // Three enters leave recursion at 2, so two exits count down and the third frees the record.
  if (record->recursion > 0) {
    --record->recursion;
  } else {
    record->owner = 0;
    record->flags &= static_cast<std::uint8_t>(~kLockRecordLocked);
  }
  return true;
}

}  // namespace

void monitorEnter(ExecutionContext& context, Address object) {
  std::uint32_t state = lockCell(object);
  if (state == 0) {
    lockCell(object) = context.thread;
    return;
  }
  if (state == context.thread) {
    // Re-entry inflates; the cell is looked up again after the allocation.
    Address created = kernel().heap->newObject(kernel().classes.lockRecord);
    auto* record = at<LockRecord>(created);
    record->flags = kLockRecordLocked;
    record->owner = context.thread;
    lockCell(object) = created;
    // Falling through with the new record lets the code below count this re-entry, giving a
    // recursion of 1.
    state = created;
  }
  if (!isLockRecord(state)) contention();
  auto* record = at<LockRecord>(state);
  if (record->owner == context.thread && (record->flags & kLockRecordLocked) != 0) {
    ++record->recursion;
  } else if ((record->flags & kLockRecordLocked) == 0) {
    // A free record is reused without an allocation.
    record->flags |= kLockRecordLocked;
    record->owner = context.thread;
    record->recursion = 0;
  } else {
    contention();
  }
}

void monitorExit(ExecutionContext& context, Address object) {
  if (!releaseOneLevel(context, object)) {
    throwJava(newException(kernel().classes.illegalMonitorStateException));
  }
}

bool isHeldByCurrentThread(const ExecutionContext& context, Address object) {
  std::uint32_t state = lockCell(object);
  if (state == context.thread) return true;
  return isLockRecord(state) && at<LockRecord>(state)->owner == context.thread &&
         (at<LockRecord>(state)->flags & kLockRecordLocked) != 0;
}

// Unwinding allocates nothing here: a failed release answers a preallocated exception rather than
// creating one as monitorExit does.
Address exitForUnwind(ExecutionContext& context, Address exception, Address object) {
  if (releaseOneLevel(context, object)) return exception;
  if (exception == kernel().heap->outOfMemoryError()) return exception;
  return kernelRoot(KernelRoot::kIllegalMonitorStateException);
}

}  // namespace brevanic::kernel
