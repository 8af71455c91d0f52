// Heap initialisation and the creation of objects and arrays.
#include <algorithm>

#include "kernel/classes/class_records.h"
#include "kernel/heap/heap.h"
#include "kernel/heap/memory_copy.h"
#include "layout/image_header.h"

namespace brevanic::kernel {

extern "C" {
// Null until a heap has finished initialize(), then the cursor of the heap initialized last.
AllocationCursor* brevanic_allocationCursor = nullptr;
}

Heap::~Heap() {
  // The test keeps the pointer intact when another heap has since put its own cursor there.
  if (brevanic_allocationCursor == &cursor_) brevanic_allocationCursor = nullptr;
}

void Heap::initialize(const HeapImage& image) {
  image_ = image;
  const ImageHeader& header = *at<ImageHeader>(image.header);
  if (header.staticDataEnd > header.staticDataStart) {
    zeroFill(at<void>(header.staticDataStart), header.staticDataEnd - header.staticDataStart);
  }
  // The sentinel is a chunk inside the image header, found by word index, hence the factor 4.
  cursor_.sentinel = image.header + kSentinelChunkWord * 4;
  segments_ = 0;
  lowest_ = 0xFFFFFFFF;
  highest_ = 0;
  total_ = 0;
  setAllocatedBytes(0);
  // An empty list is one whose head is the sentinel, so allocate() answers 0 until a segment adds
  // free chunks.
  cursor_.freeList = cursor_.sentinel;
  cursor_.resumeLink = &cursor_.freeList;
  cursor_.lastRequest = kNoRequest;
  setPinMode(kPinModeNormal);
  nativeResources_ = 0;
  if (growFromNative(0)) at<HeapSegment>(segments_)->pinArea = 1;
  // Needs the segment from the step above. The variant without throwing is used because the
  // preallocated error that newObject would throw does not exist yet; without memory this stays 0.
  outOfMemoryError_ = newObjectOrNull(image.outOfMemoryErrorClass);
  // Published last, so whoever reads the pointer finds the cursor already set up.
  brevanic_allocationCursor = &cursor_;
}

Address Heap::allocateNew(std::uint32_t size) {
  // With an interval of 3 the countdown goes 2, 1, 0, so the third creation collects before it
  // allocates and the count restarts.
  if (cursor_.collectEvery != 0 && --cursor_.collectCountdown == 0) {
    cursor_.collectCountdown = cursor_.collectEvery;
    collectBeforeCreation(compactEvery_);
  }
  // The entries hand over every request past the budget, so this is the one place it runs
  // the collector. A request larger than a fresh budget is taken all the same and spends it.
  std::int64_t request =
      std::max<std::int64_t>(kGranule, (std::int64_t{size} + kGranule - 1) / kGranule * kGranule);
  // budgetLeft() adds kPinnedBudget back while a pin mode is set, so pinned requests are measured
  // against the real budget. The request is rounded as allocate() does it, 33 bytes to 64, in 64
  // bits so that large sizes cannot wrap.
  if (budgetLeft() < request) collectBeforeCreation(false);
  return allocate(size);
}

// The collection's clean-ups may create objects: the pin mode is this creation's alone.
void Heap::collectBeforeCreation(bool compact) {
  const std::int32_t mode = cursor_.pinMode;
  setPinMode(kPinModeNormal);
  if (compact) {
    collectIfNeeded(100);
  } else {
    runCollector();
  }
  setPinMode(mode);
}

Address Heap::finishAllocation(Address object, Address classRecord, bool orNull) {
  if (object == 0) object = allocateAfterFailure();
  if (object == 0) {
    if (orNull) return 0;
    fail(ThrowableKind::kPreallocatedOutOfMemoryError);
  }
  // allocate() zeroes from the second word on, so until this store the first word holds old
  // contents. No collection may come between the allocation and this line.
  at<ObjectHeader>(object)->classWord = classRecordAt(classRecord).vtable;
  return object;
}

Address Heap::newObject(Address classRecord) {
  const ClassRecord& c = classRecordAt(classRecord);
  // Tested before any memory is taken, so a refused class costs no allocation and triggers no
  // collection.
  if ((c.flags & (class_flags::kInterface | class_flags::kAbstract)) != 0) {
    fail(ThrowableKind::kError);
  }
  Address object =
      finishAllocation(allocateNew(static_cast<std::uint32_t>(c.instanceSize)), classRecord, false);
  // By now the class word is set, so the recorder gets an object with a valid header. Creations
  // through newObjectOrNull, the preallocated error among them, skip this step.
  if ((c.flags & class_flags::kThrowable) != 0 && recordThrowPoint_ != nullptr) {
    recordThrowPoint_(object);
  }
  if ((c.flags & class_flags::kNativeResource) != 0) linkNativeResource(object, classRecord);
  return object;
}

Address Heap::newObjectOrNull(Address classRecord) {
  const ClassRecord& c = classRecordAt(classRecord);
  return finishAllocation(allocateNew(static_cast<std::uint32_t>(c.instanceSize)), classRecord,
                          true);
}

Address Heap::newArrayUnchecked(std::int32_t length, Address arrayClass, bool orNull) {
  unsigned shift = elementShift(sizeWordOf(classRecordAt(arrayClass)));
  Address array = finishAllocation(allocateNew(arrayBytes(length, shift)), arrayClass, orNull);
  // The length is 0 until here, from the zeroing in allocate(). A 0 address gets this far only
  // with orNull; otherwise finishAllocation has thrown.
  if (array != 0) at<ArrayHeader>(array)->length = length;
  return array;
}

Address Heap::newArray(std::int32_t length, Address arrayClass) {
  if (length < 0) fail(ThrowableKind::kNegativeArraySizeException);
  if (length >= arrayLengthLimit(elementShift(sizeWordOf(classRecordAt(arrayClass))))) {
    fail(ThrowableKind::kOutOfMemoryError);
  }
  return newArrayUnchecked(length, arrayClass, false);
}

Address Heap::newArrayOrNull(std::int32_t length, Address arrayClass) {
  unsigned shift = elementShift(sizeWordOf(classRecordAt(arrayClass)));
  // An array larger than the whole present heap is refused at once, with no collection and no
  // native growth, whereas newArray would go through the escalation.
  if (length < 0 || length >= arrayLengthLimit(shift) || arrayBytes(length, shift) > total_) {
    return 0;
  }
  return newArrayUnchecked(length, arrayClass, true);
}

Address Heap::newArrayOfArrays(std::int32_t count, Address first, Address arrayClass) {
  Address outer = newArray(count, arrayClass);
  Address elements = outer + kArrayElementsOffset;
  if (count > 0) wordAt(elements) = first;
  // Element 0 is `first` itself, not a copy, so a count of 3 creates two more arrays.
  for (std::int32_t i = 1; i < count; ++i) wordAt(elements + 4 * i) = copyArrayShape(first);
  return outer;
}

// Recurses through element 0, whose shape stands for all its siblings: an outer array of 2 whose
// element 0 has length 3 gives two new arrays of 3, whatever the length of element 1. A non-null
// element 0 must itself be an array, because its header is read as one.
Address Heap::copyArrayShape(Address array) {
  const ArrayHeader& source = *at<ArrayHeader>(array);
  Address arrayClass = classOf(array);
  Address copy = newArray(source.length, arrayClass);
  if (!holdsReferences(sizeWordOf(classRecordAt(arrayClass))) || source.length == 0) {
    return copy;
  }
  Address element0 = wordAt(array + kArrayElementsOffset);
  // With no element to take a shape from, the copy keeps its zeroed elements.
  if (element0 == 0) return copy;
  for (std::int32_t i = 0; i < source.length; ++i) {
    Address shape = copyArrayShape(element0);
    wordAt(copy + kArrayElementsOffset + 4 * i) = shape;
  }
  return copy;
}

Address Heap::shrinkArray(Address array, std::int32_t newLength) {
  ArrayHeader& header = *at<ArrayHeader>(array);
  std::uint32_t sizeWord = vtableWord(header.header.classWord, kVTableSizeWord);
  // Something other than an array, or a negative length, comes back unchanged with no error.
  if (!isArrayCode(sizeWord) || newLength < 0) return array;
  unsigned shift = elementShift(sizeWord);
  std::uint32_t oldFootprint = footprint(sizeWord, header.length);
  std::uint32_t newFootprint = footprint(sizeWord, newLength);
  // Footprints are compared, not lengths; the fresh array has none of the old contents, and the
  // old array stays as it was.
  if (oldFootprint < newFootprint) return newArray(newLength, classOf(array));
  header.length = newLength;
  if (newFootprint < oldFootprint) {
    // The freed tail must look like an object so that a walk over the segment can step across it.
    // Cutting 20 four-byte elements to 4 takes 96 bytes down to 32; the 64-byte tail, less its
    // 16-byte header, gets length 12. The allocated bytes are not lowered here.
    ArrayHeader& tail = *at<ArrayHeader>(array + newFootprint);
    tail.header.classWord = header.header.classWord;
    tail.header.status = 0;
    tail.header.lock = 0;
    tail.length =
        static_cast<std::int32_t>((oldFootprint - newFootprint - kArrayElementsOffset) >> shift);
  }
  return array;
}

// Climbs to the topmost class of the unbroken run of flagged superclasses and uses the last word
// of its instances, so subclasses share one offset: with a top instance size of 24 the link is at
// 20, however large the subclass.
std::uint32_t Heap::nativeResourceLinkOffset(Address classRecord) {
  Address top = classRecord;
  for (Address c = classRecordAt(classRecord).superclass;
       c != 0 && (classRecordAt(c).flags & class_flags::kNativeResource) != 0;
       c = classRecordAt(c).superclass) {
    top = c;
  }
  return static_cast<std::uint32_t>(classRecordAt(top).instanceSize) - 4;
}

// Pushes onto the front of the list, so the newest object comes first and the old head becomes its
// link.
void Heap::linkNativeResource(Address object, Address classRecord) {
  wordAt(object + nativeResourceLinkOffset(classRecord)) = nativeResources_;
  nativeResources_ = object;
}

}  // namespace brevanic::kernel
