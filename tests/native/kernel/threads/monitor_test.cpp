/*
 * Drives monitor entry, try-entry, exit and unwinding exit directly, then reads the lock word and
 * lock record to see what state they left. A plain object's lock word goes from zero to the
 * owner's thread address, and a second entry by that owner replaces it with the address of a lock
 * record holding owner and recursion count. An image object's word instead keeps an index into a
 * side table, whose slot receives the record.
 */
#include "kernel/threads/monitor.h"

#include <gtest/gtest.h>

#include "exception_world.h"
#include "kernel/calls/exception_support.h"
#include "kernel/classes/class_records.h"
#include "kernel/heap/kernel_roots.h"
#include "layout/lock_record.h"
#include "layout/vm_thread.h"

namespace brevanic::kernel::testing {
namespace {

TEST(MonitorTest, ThinLockIsTheOwnerInTheLockWord) {
  ExceptionWorld w;
  Address object = w.newPlainObject();
  monitorEnter(w.context, object);
  EXPECT_EQ(at<ObjectHeader>(object)->lock, w.thread);
  EXPECT_TRUE(isHeldByCurrentThread(w.context, object));
  monitorExit(w.context, object);
  EXPECT_EQ(at<ObjectHeader>(object)->lock, 0u);
}

TEST(MonitorTest, ReentryInflatesAndTheRecordStays) {
  ExceptionWorld w;
  Address object = w.newPlainObject();
  monitorEnter(w.context, object);
  monitorEnter(w.context, object);
  monitorEnter(w.context, object);
  Address record = at<ObjectHeader>(object)->lock;
  ASSERT_EQ(classOf(record), w.classes.lockRecord);
  // Recursion counts entries beyond the first, so three entries give 2 and it takes three exits to
  // free the lock.
  EXPECT_EQ(at<LockRecord>(record)->recursion, 2);
  for (int n = 0; n < 3; ++n) {
    EXPECT_TRUE(isHeldByCurrentThread(w.context, object));
    monitorExit(w.context, object);
  }
  EXPECT_FALSE(isHeldByCurrentThread(w.context, object));
  // The last exit leaves the record in the lock word, so the next entry takes the same record with
  // recursion 0 instead of going back to a thin lock.
  EXPECT_EQ(at<ObjectHeader>(object)->lock, record);
  monitorEnter(w.context, object);
  EXPECT_EQ(at<LockRecord>(record)->owner, w.thread);
  EXPECT_EQ(at<LockRecord>(record)->recursion, 0);
}

// The native thread's entry never waits: it takes a free lock or one it holds, and leaves
// one that another thread holds (thin or inflated) as it was.
TEST(MonitorTest, TryEnterTakesOnlyWhatNobodyElseHolds) {
  ExceptionWorld w;
  // Stands in for a second thread: it never runs, and its address is written into locks by hand.
  Address other = w.world.take(sizeof(VMThread));
  Address object = w.newPlainObject();
  EXPECT_TRUE(monitorTryEnter(w.context, object));
  EXPECT_EQ(at<ObjectHeader>(object)->lock, w.thread);
  EXPECT_TRUE(monitorTryEnter(w.context, object));  // re-entry inflates
  Address record = at<ObjectHeader>(object)->lock;
  ASSERT_EQ(classOf(record), w.classes.lockRecord);
  EXPECT_EQ(at<LockRecord>(record)->recursion, 1);
  monitorExit(w.context, object);
  monitorExit(w.context, object);
  EXPECT_TRUE(monitorTryEnter(w.context, object));  // a free record
  EXPECT_EQ(at<LockRecord>(record)->owner, w.thread);
  monitorExit(w.context, object);

  // The record is free after the exits above, so both the owner and the locked flag are set to
  // make it look held.
  at<LockRecord>(record)->owner = other;
  at<LockRecord>(record)->flags |= kLockRecordLocked;
  EXPECT_FALSE(monitorTryEnter(w.context, object));
  EXPECT_EQ(at<LockRecord>(record)->owner, other);
  Address thin = w.newPlainObject();
  at<ObjectHeader>(thin)->lock = other;
  EXPECT_FALSE(monitorTryEnter(w.context, thin));
  EXPECT_EQ(at<ObjectHeader>(thin)->lock, other);
}

TEST(MonitorTest, ImageObjectLocksThroughTheSideTable) {
  ExceptionWorld w;
  Address objects = w.world.makeArrayClass(w.world.objectClass(), ElementShift::kWord);
  kernelRoot(KernelRoot::kLockSideTable) = w.heap.newArray(4, objects);
  Address image = w.world.take(16);
  at<ObjectHeader>(image)->status = kStatusImageBits;
  // Index 3 doubled plus a low bit of one gives 7; index 3 is the last of the table's four slots.
  at<ObjectHeader>(image)->lock = 2 * 3 + 1;
  monitorEnter(w.context, image);
  monitorEnter(w.context, image);
  EXPECT_EQ(at<ObjectHeader>(image)->lock, 7u);
  // Slots are four bytes wide, so index 3 lies 12 bytes past the start of the elements.
  Address slot = kernelRoot(KernelRoot::kLockSideTable) + kArrayElementsOffset + 4 * 3;
  EXPECT_EQ(classOf(wordAt(slot)), w.classes.lockRecord);
  monitorExit(w.context, image);
  monitorExit(w.context, image);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, image));
}

TEST(MonitorTest, ExitWithoutOwnershipRaisesIllegalMonitorState) {
  ExceptionWorld w;
  Address object = w.newPlainObject();
  try {
    monitorExit(w.context, object);
    FAIL() << "no exception";
  } catch (const JavaThrow& raised) {
    EXPECT_EQ(classOf(raised.throwable), w.classes.illegalMonitorStateException);
    // An ordinary exit raises a separate exception object, not the preallocated one that unwinding
    // falls back on.
    EXPECT_NE(raised.throwable, kernelRoot(KernelRoot::kIllegalMonitorStateException));
  }
}

TEST(MonitorTest, UnwindingExitSubstitutesThePreallocatedException) {
  ExceptionWorld w;
  Address object = w.newPlainObject();
  Address thrown = w.heap.newObject(w.classes.nullPointerException);
  // The object was never entered, so the exit fails and the preallocated exception replaces the
  // one being thrown.
  EXPECT_EQ(exitForUnwind(w.context, thrown, object),
            kernelRoot(KernelRoot::kIllegalMonitorStateException));
  // The out-of-memory error is kept even though this exit fails in the same way.
  EXPECT_EQ(exitForUnwind(w.context, w.heap.outOfMemoryError(), object), w.heap.outOfMemoryError());
  monitorEnter(w.context, object);
  EXPECT_EQ(exitForUnwind(w.context, thrown, object), thrown);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, object));
}

}  // namespace
}  // namespace brevanic::kernel::testing
