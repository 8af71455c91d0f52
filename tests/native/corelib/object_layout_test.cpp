// The fields of the platform classes whose objects the kernel reads or allocates lie where
// the kernel's structs put them, and their reference maps list exactly the fields that
// hold objects.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "image_layout.h"
#include "kernel/classes/class_records.h"
#include "kernel/threads/waitable_event.h"
#include "layout/lock_record.h"
#include "layout/memory_words.h"
#include "layout/string_layout.h"
#include "layout/throwable_layout.h"
#include "layout/vm_thread.h"

namespace {

using namespace brevanic;
using kernel::Address;

namespace str = image::java_lang_String;
static_assert(str::kField_value == offsetof(kernel::StringObject, value));
static_assert(str::kField_offset == offsetof(kernel::StringObject, offset));
static_assert(str::kField_count == offsetof(kernel::StringObject, count));
static_assert(str::kField_internNext == offsetof(kernel::StringObject, internNext));
static_assert(str::kField_interned == offsetof(kernel::StringObject, interned));
static_assert(str::kField_imageFlag == offsetof(kernel::StringObject, imageFlag));

namespace thr = image::java_lang_Throwable;
static_assert(thr::kField_backtrace == offsetof(kernel::ThrowableObject, backtrace));
static_assert(thr::kField_detailMessage == offsetof(kernel::ThrowableObject, detailMessage));
static_assert(thr::kInstanceSize == sizeof(kernel::ThrowableObject));

namespace vmt = image::com_vorx_vm_VMThread;
using kernel::VMThread;
static_assert(vmt::kField_stackTop == offsetof(VMThread, stackTop));
static_assert(vmt::kField_startStackPointer == offsetof(VMThread, startStackPointer));
static_assert(vmt::kField_savedContext == offsetof(VMThread, savedContext));
static_assert(vmt::kField_secondStartStackPointer ==
              offsetof(VMThread, secondStartStackPointer));
static_assert(vmt::kField_stackBase == offsetof(VMThread, stackBase));
static_assert(vmt::kField_stackArray == offsetof(VMThread, stackArray));
static_assert(vmt::kField_nativeCallContext == offsetof(VMThread, nativeCallContext));
static_assert(vmt::kField_threadObject == offsetof(VMThread, threadObject));
static_assert(vmt::kField_target == offsetof(VMThread, target));
static_assert(vmt::kField_joinLock == offsetof(VMThread, joinLock));
static_assert(vmt::kField_basePriority == offsetof(VMThread, basePriority));
static_assert(vmt::kField_effectivePriority == offsetof(VMThread, effectivePriority));
static_assert(vmt::kField_initialPriority == offsetof(VMThread, initialPriority));
static_assert(vmt::kField_id == offsetof(VMThread, id));
static_assert(vmt::kField_state == offsetof(VMThread, state));
static_assert(vmt::kField_wakeTime == offsetof(VMThread, wakeTime));
static_assert(vmt::kField_runTime == offsetof(VMThread, runTime));
static_assert(vmt::kField_sliceTicks == offsetof(VMThread, sliceTicks));
static_assert(vmt::kField_inReadyList == offsetof(VMThread, inReadyList));
static_assert(vmt::kField_inTimedList == offsetof(VMThread, inTimedList));
static_assert(vmt::kField_interrupted == offsetof(VMThread, interrupted));
static_assert(vmt::kField_interruptibleWait == offsetof(VMThread, interruptibleWait));
static_assert(vmt::kField_inherited == offsetof(VMThread, inherited));
static_assert(vmt::kField_generation == offsetof(VMThread, generation));
static_assert(vmt::kField_serving == offsetof(VMThread, serving));
static_assert(vmt::kField_tableIndex == offsetof(VMThread, tableIndex));
static_assert(vmt::kField_parent == offsetof(VMThread, parent));
static_assert(vmt::kField_timedNext == offsetof(VMThread, timedNext));
static_assert(vmt::kField_timedPrevious == offsetof(VMThread, timedPrevious));
static_assert(vmt::kField_readyNext == offsetof(VMThread, readyNext));
static_assert(vmt::kField_readyPrevious == offsetof(VMThread, readyPrevious));
static_assert(vmt::kField_waitSetNext == offsetof(VMThread, waitSetNext));
static_assert(vmt::kField_entryQueueNext == offsetof(VMThread, entryQueueNext));
static_assert(vmt::kField_entryQueueLock == offsetof(VMThread, entryQueueLock));
static_assert(vmt::kField_waitSetLock == offsetof(VMThread, waitSetLock));
static_assert(vmt::kField_heldLocks == offsetof(VMThread, heldLocks));
static_assert(vmt::kField_task == offsetof(VMThread, task));
static_assert(vmt::kField_savedNativeFrame == offsetof(VMThread, savedNativeFrame));
static_assert(vmt::kField_event == offsetof(VMThread, event));
static_assert(vmt::kField_name == offsetof(VMThread, name));
// The struct only adds the padding that aligns its 64-bit fields.
static_assert(vmt::kInstanceSize <= sizeof(VMThread) && sizeof(VMThread) - vmt::kInstanceSize < 8);

namespace lr = image::com_vorx_vm_LockRecord;
using kernel::LockRecord;
static_assert(lr::kField_flags == offsetof(LockRecord, flags));
static_assert(lr::kField_recursion == offsetof(LockRecord, recursion));
static_assert(lr::kField_owner == offsetof(LockRecord, owner));
static_assert(lr::kField_waitSet == offsetof(LockRecord, waitSet));
static_assert(lr::kField_entryQueue == offsetof(LockRecord, entryQueue));
static_assert(lr::kField_nextHeld == offsetof(LockRecord, nextHeld));
static_assert(lr::kInstanceSize == sizeof(LockRecord));

namespace we = image::com_vorx_vm_WaitableEvent;
using kernel::WaitableEvent;
static_assert(we::kField_pendingNext == offsetof(WaitableEvent, pendingNext));
static_assert(we::kField_pendingPrevious == offsetof(WaitableEvent, pendingPrevious));
static_assert(we::kField_waiterPresent == offsetof(WaitableEvent, waiterPresent));
static_assert(we::kField_signalled == offsetof(WaitableEvent, signalled));
static_assert(we::kField_inPendingList == offsetof(WaitableEvent, inPendingList));
static_assert(we::kField_lock == offsetof(WaitableEvent, lock));
static_assert(we::kField_resultA == offsetof(WaitableEvent, resultA));
static_assert(we::kField_resultB == offsetof(WaitableEvent, resultB));
static_assert(we::kField_asyncState == offsetof(WaitableEvent, asyncState));
static_assert(we::kField_completionWord == offsetof(WaitableEvent, completionWord));
static_assert(we::kField_timeout == offsetof(WaitableEvent, timeout));
static_assert(we::kField_stateBuffer == offsetof(WaitableEvent, stateBuffer));
static_assert(we::kInstanceSize == sizeof(WaitableEvent));

namespace st = image::com_vorx_vm_StackTraceRecord;
using kernel::StackTraceRecord;
static_assert(st::kField_codeAddress0 == offsetof(StackTraceRecord, codeAddress));
static_assert(st::kField_codeAddress3 ==
              offsetof(StackTraceRecord, codeAddress) + 4 * (kernel::kStackTraceRecordSlots - 1));
static_assert(st::kField_next == offsetof(StackTraceRecord, next));
static_assert(st::kInstanceSize == sizeof(StackTraceRecord));

std::vector<std::uint32_t> referenceOffsets(const kernel::VTable& vtable) {
  std::vector<std::uint32_t> offsets;
  kernel::forEachReferenceOffset(kernel::addressOf(&vtable),
                                 [&](std::uint32_t offset) { offsets.push_back(offset); });
  return offsets;
}

TEST(KernelObjectClasses, ReferenceMapsNameTheObjectFieldsOnly) {
  EXPECT_EQ(referenceOffsets(ci_vtable_com_vorx_vm_VMThread),
            (std::vector<std::uint32_t>{
                offsetof(VMThread, stackArray), offsetof(VMThread, nativeCallContext),
                offsetof(VMThread, threadObject), offsetof(VMThread, target),
                offsetof(VMThread, joinLock), offsetof(VMThread, parent),
                offsetof(VMThread, timedNext), offsetof(VMThread, timedPrevious),
                offsetof(VMThread, readyNext), offsetof(VMThread, readyPrevious),
                offsetof(VMThread, waitSetNext), offsetof(VMThread, entryQueueNext),
                offsetof(VMThread, entryQueueLock), offsetof(VMThread, waitSetLock),
                offsetof(VMThread, heldLocks), offsetof(VMThread, task), offsetof(VMThread, event),
                offsetof(VMThread, name)}));
  EXPECT_EQ(referenceOffsets(ci_vtable_com_vorx_vm_LockRecord),
            (std::vector<std::uint32_t>{
                offsetof(LockRecord, owner), offsetof(LockRecord, waitSet),
                offsetof(LockRecord, entryQueue), offsetof(LockRecord, nextHeld)}));
  EXPECT_EQ(referenceOffsets(ci_vtable_com_vorx_vm_WaitableEvent),
            (std::vector<std::uint32_t>{offsetof(WaitableEvent, lock),
                                        offsetof(WaitableEvent, stateBuffer)}));
  EXPECT_EQ(referenceOffsets(ci_vtable_com_vorx_vm_StackTraceRecord),
            (std::vector<std::uint32_t>{offsetof(StackTraceRecord, next)}));
  EXPECT_EQ(referenceOffsets(ci_vtable_java_lang_Throwable),
            (std::vector<std::uint32_t>{offsetof(kernel::ThrowableObject, backtrace),
                                        offsetof(kernel::ThrowableObject, detailMessage)}));
  EXPECT_EQ(referenceOffsets(ci_vtable_java_lang_String),
            (std::vector<std::uint32_t>{offsetof(kernel::StringObject, value),
                                        offsetof(kernel::StringObject, internNext)}));
}

TEST(KernelObjectClasses, ReferenceListsItsReferentFirst) {
  const std::vector<std::uint32_t> offsets = referenceOffsets(ci_vtable_java_lang_ref_WeakReference);
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(offsets[0], image::java_lang_ref_Reference::kField_referent);
  EXPECT_EQ(offsets[1], image::java_lang_ref_Reference::kField_next);
}

}  // namespace
