/*
 * Hands out negative indices to classes registered at run time, resolves an index of either sign
 * to its class record, and tests whether a class's loader is active. Registration and lookup both
 * turn a negative index into a slot with runtimeClassSlot, so classAtIndex finds what
 * registerClass stored. The run-time table is a heap array made by the first registration and
 * replaced by one twice as long when full.
 */
#include "kernel/classes/class_tables.h"

#include "kernel/classes/class_records.h"
#include "kernel/heap/memory_copy.h"

namespace brevanic::kernel {
namespace {

constexpr std::int32_t kSkippedIndex = -32;
constexpr std::int32_t kExhaustedIndex = -32768;

std::int32_t lengthOf(Address array) { return at<ArrayHeader>(array)->length; }
std::uint32_t& element(Address array, std::uint32_t slot) {
  return wordAt(array + kArrayElementsOffset + 4 * slot);
}

// Element `slot` of an array, or 0 when the array is missing or the slot lies outside it.
Address elementOrNull(Address array, std::int64_t slot) {
  if (array == 0 || slot < 0 || slot >= lengthOf(array)) return 0;
  return element(array, static_cast<std::uint32_t>(slot));
}

}  // namespace

std::int32_t ClassTables::registerClass(Address record, Address name) {
  // Tested before anything is written, so a refused registration leaves the record and the table
  // unchanged; -32767 is the last index given out.
  if (nextIndex_ == kExhaustedIndex) throw ThrowRequest{ThrowableKind::kError, nullptr};
  classRecordAt(record).name = name;
  const std::int32_t index = nextIndex_;
  const std::uint32_t slot = runtimeClassSlot(index);
  if (runtimeTable_ == 0) {
    runtimeTable_ = heap_.newArray(kRuntimeClassTableInitialSlots, classArrayClass_);
  }
  if (slot >= static_cast<std::uint32_t>(lengthOf(runtimeTable_))) {
    std::int32_t length = lengthOf(runtimeTable_);
    Address larger = heap_.newArray(length * 2, classArrayClass_);
    // The old array's address is read from the member after the allocation, so a table moved in
    // the meantime is still found.
    copyForward(at<void>(runtimeTable_ + kArrayElementsOffset),
                at<void>(larger + kArrayElementsOffset), 4 * static_cast<std::uint32_t>(length));
    runtimeTable_ = larger;
  }
  // Indices count down and step over -32: after -31 comes -33, so slot 31 is never filled.
  nextIndex_ = index - 1 == kSkippedIndex ? index - 2 : index - 1;
  ClassRecord& c = classRecordAt(record);
  // Only the low half takes the index (-1 is stored as 0xFFFF); the loader number in the high half
  // must survive.
  c.indexAndLoader = (c.indexAndLoader & 0xFFFF0000) | (static_cast<std::uint32_t>(index) & 0xFFFF);
  if (!isInstance(classRecordAt(classArrayClass_).superclass, record)) {
    throw ThrowRequest{ThrowableKind::kArrayStoreException, nullptr};
  }
  element(runtimeTable_, slot) = record;
  c.instanceSize = kInstanceSizeUnlinked;
  return kInstanceSizeUnlinked;
}

Address ClassTables::classAtIndex(std::int32_t index) const {
  if (index < 0) return elementOrNull(runtimeTable_, runtimeClassSlot(index));
  return elementOrNull(imageTable_, static_cast<std::int64_t>(index) - kImageClassIndexBase);
}

bool loaderVisible(Address record, Address loaderBits, std::int32_t baseWord) {
  std::uint32_t loader = loaderNumber(classRecordAt(record));
  if (loader == 0) return true;
  // Loader 37 with baseWord 0 reads word 1, bit 5; with baseWord 1 the same bit is in word 0.
  std::int64_t word = static_cast<std::int64_t>(loader >> 5) - baseWord;
  if (loaderBits == 0 || word < 0 || word >= lengthOf(loaderBits)) return false;
  return (element(loaderBits, static_cast<std::uint32_t>(word)) >> (loader & 31) & 1) != 0;
}

}  // namespace brevanic::kernel
