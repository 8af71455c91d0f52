// The object heap: memory segments from a block provider, carved into objects by a
// first-fit allocator in 32-byte granules, with pinning, the native-resource list and the
// escalation through the registered collector and compactor when a request does not fit.
//
// All addresses are 32-bit target addresses of real memory. Only the VM thread uses the
// heap, and nothing in it switches threads.
//
// Methods documented as throwing raise a ThrowRequest (kernel/calls/java_throw.h), always with
// the pin mode cleared first.
#pragma once

#include <cstdint>

#include "kernel/calls/java_throw.h"
#include "kernel/heap/allocation_cursor.h"
#include "kernel/heap/memory_services.h"
#include "layout/heap_layout.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

// What the heap takes from the class image.
struct HeapImage {
  Address header = 0;                 // the ImageHeader (descriptor and free-list sentinel)
  Address segmentVTable = 0;          // class word of segment records
  Address outOfMemoryErrorClass = 0;  // ClassRecord of java.lang.OutOfMemoryError
};

class Heap {
 public:
  static constexpr std::int32_t kPinModeNormal = 0;
  static constexpr std::int32_t kPinModeNext = 1;
  static constexpr std::int32_t kPinModeRegion = -1;
  static constexpr std::uint32_t kNoRequest = 0x7fffffff;
  // The allocation budget: a creation that would take more than the bytes allocated since
  // the last collection may (at least kBudgetFloor, else as many as that collection left
  // live) runs the collector first, so that a program whose live data are few keeps
  // reusing the memory it has already touched instead of walking up the whole heap.
  static constexpr std::uint32_t kBudgetFloor = 1024 * 1024;
  // While a pin mode is set the cursor's budget words are both lowered by this much: their
  // difference (the bytes allocated) stays, and the entries, which take no pinned request,
  // find the budget spent with one comparison.
  static constexpr std::uint32_t kPinnedBudget = 0x40000000;

  explicit Heap(BlockProvider& provider) : provider_(provider) {}
  ~Heap();
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  // Clears the image's statics, takes the initial block from the provider as a pin area and
  // creates the preallocated OutOfMemoryError.
  void initialize(const HeapImage& image);

  // First-fit allocation of `size` bytes rounded up to granules, zeroed from the status word
  // on (the caller writes the class word). 0 when no chunk fits; failedRequestSize() then
  // holds the rounded size.
  Address allocate(std::uint32_t size);

  // Escalation after allocate() failed: collector, compactor, pin area, native growth, each
  // followed by a retry with the failed request size. 0 when every stage failed.
  Address allocateAfterFailure();

  // A new instance of the class; throws Error for an interface or abstract class and the
  // preallocated OutOfMemoryError when memory is exhausted.
  Address newObject(Address classRecord);
  // A new array; throws NegativeArraySizeException, a new OutOfMemoryError for an
  // impossible length, the preallocated one when memory is exhausted.
  Address newArray(std::int32_t length, Address arrayClass);
  // For natives: 0 instead of throwing, and no Throwable or native-resource work.
  Address newObjectOrNull(Address classRecord);
  Address newArrayOrNull(std::int32_t length, Address arrayClass);
  // An array of `count` arrays: element 0 is `first`, the others copies of its shape.
  Address newArrayOfArrays(std::int32_t count, Address first, Address arrayClass);
  // A new array of the same class and length; for arrays of arrays, every element a copy of
  // the shape of element 0.
  Address copyArrayShape(Address array);
  // Lowers an array's length in place, turning a freed tail into a dead array the next
  // collection reclaims; a length that needs more room yields a fresh, empty array.
  Address shrinkArray(Address array, std::int32_t newLength);

  std::int32_t freeBytes() const { return static_cast<std::int32_t>(total_ - allocatedBytes()); }
  std::int32_t totalBytes() const { return static_cast<std::int32_t>(total_); }

  // Pinning. Pinned objects never move and live in pin-area segments. Image objects are
  // never pinned and count as pinned; so does a heap object that the last collection kept in
  // place (status bit 1), until the compaction after that collection has run.
  std::int32_t pinNextAllocation();
  bool setPinRegionMode(bool on);  // answers whether region mode was on
  // Raises the object's pin count; throws RuntimeException "Strict locking rule broken"
  // outside a pin area and "Object lock count exceeded" past 15. Answers the status word.
  std::uint32_t pinObject(Address object);
  static bool isPinned(Address object);
  static bool isImageObject(Address object);

  // Memory services. A second registration must be of the first one's class (else
  // RuntimeException "Collector already registered" / "Compactor already registered");
  // the new one replaces the old. Answers the previous service.
  MemoryService* registerCollector(MemoryService* collector);
  MemoryService* registerCompactor(MemoryService* compactor);
  void runCollector();
  // The torture modes: the collector (and then the compactor, when `compact` is set) runs
  // before every `interval`-th creation of an object or array (0: never).
  void setCollectEvery(std::uint32_t interval, bool compact = false) {
    cursor_.collectEvery = interval;
    cursor_.collectCountdown = interval;
    compactEvery_ = compact;
  }
  // Runs the collector, then the compactor, when `percent` >= 100 or the free share of
  // the heap (in percent) is at most `percent`.
  void collectIfNeeded(std::int32_t percent);
  void finishCollector();

  // Segments.
  bool addSegment(Address block, std::uint32_t size, bool releasable);
  bool growFromNative(std::uint32_t size);
  void shrink();
  bool releaseSegmentAt(Address rawBlock);
  bool replaceSegment(Address oldBlock, Address newBlock, std::uint32_t newSize,
                      bool releasable);
  void releaseAllSegments();

  // Heap control requests of natives: 0 collect, 1 collect and compact, 2 shrink. While a
  // collection is in progress every request answers 1 at once; otherwise 0.
  std::int32_t heapControl(std::int32_t code);
  void setCollectionInProgress(bool on) { collectionInProgress_ = on; }

  // Called with every new object of a Throwable class (records the throw point).
  void setThrowPointRecorder(void (*recorder)(Address throwable)) { recordThrowPoint_ = recorder; }

  // Free-list rebuilding, for the sweep and the compaction: reset the list, append the
  // free gaps in segment order and ascending address order (each becomes a FreeChunk), then
  // set the bytes that the live and dead-but-unswept objects still occupy, which starts
  // the next allocation budget from there.
  void resetFreeList();
  void appendFreeChunk(Address chunk, std::uint32_t size);
  void setAllocatedBytes(std::uint32_t bytes);

  // State the collector, the compactor and the heap verifier work on.
  Address firstSegment() const { return segments_; }
  Address freeListHead() const { return cursor_.freeList; }
  Address sentinel() const { return cursor_.sentinel; }
  std::uint32_t allocatedBytes() const {
    return cursor_.budgetEnd - static_cast<std::uint32_t>(cursor_.budgetLeft);
  }
  // Bytes that may be allocated before the budget runs the collector (below 0: spent).
  std::int32_t budgetLeft() const {
    return cursor_.pinMode == kPinModeNormal
               ? cursor_.budgetLeft
               : static_cast<std::int32_t>(static_cast<std::uint32_t>(cursor_.budgetLeft) +
                                           kPinnedBudget);
  }
  std::uint32_t failedRequestSize() const { return failedRequest_; }
  std::int32_t pinMode() const { return cursor_.pinMode; }
  Address lowestSegmentBase() const { return lowest_; }
  Address highestSegmentEnd() const { return highest_; }
  Address nativeResourceHead() const { return nativeResources_; }
  Address outOfMemoryError() const { return outOfMemoryError_; }
  // The heap's own reference words, for the collector (which trims the native-resource list)
  // and the compactor (which updates both when objects move).
  Address& nativeResourceRoot() { return nativeResources_; }
  Address& outOfMemoryErrorRoot() { return outOfMemoryError_; }
  bool segmentAdded() const { return segmentAdded_; }
  HeapSegment* segmentContaining(Address address) const;
  // Appends the segment to the end of the segment list and its free chunks to the end of
  // the free list.
  void moveSegmentToEnd(HeapSegment* segment);
  // Offset of the native-resource link word in instances of the class (which has flag 28).
  static std::uint32_t nativeResourceLinkOffset(Address classRecord);

 private:
  Address allocateNew(std::uint32_t size);
  void collectBeforeCreation(bool compact);
  void setPinMode(std::int32_t mode);
  void take(std::uint32_t bytes) {
    cursor_.budgetLeft =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(cursor_.budgetLeft) - bytes);
  }
  Address allocatePinned(std::uint32_t size, std::uint32_t* startLink);
  bool retry(std::uint32_t size, std::int32_t pinMode, Address& result);
  bool isPinCandidate(Address chunk) const;
  void runService(MemoryService* service);
  MemoryService* registerService(MemoryService*& slot, MemoryService* service,
                                 const char* refusal);
  Address newArrayUnchecked(std::int32_t length, Address arrayClass, bool orNull);
  Address finishAllocation(Address object, Address classRecord, bool orNull);
  void linkNativeResource(Address object, Address classRecord);
  [[noreturn]] void fail(ThrowableKind kind, const char* message = nullptr);

  void invalidateResumeLink() { cursor_.lastRequest = kNoRequest; }
  bool makePinArea(std::uint32_t size);
  void orderByPinArea(std::uint8_t keepFirst);
  bool isEmpty(const HeapSegment& segment) const;
  std::uint32_t usedBytes(const HeapSegment& segment) const;
  bool evacuate(HeapSegment* segment);
  bool releaseSegment(HeapSegment* segment, bool forced);
  HeapSegment* segmentAt(Address rawBlock) const;
  void unlinkSegment(HeapSegment* segment);

  BlockProvider& provider_;
  HeapImage image_;
  AllocationCursor cursor_;
  std::uint32_t* freeListTail_ = &cursor_.freeList;  // link to the sentinel, while rebuilding
  std::uint32_t total_ = 0;
  std::uint32_t failedRequest_ = 0;
  Address segments_ = 0;
  Address lowest_ = 0xFFFFFFFF;
  Address highest_ = 0;
  MemoryService* collector_ = nullptr;
  MemoryService* compactor_ = nullptr;
  Address nativeResources_ = 0;
  Address outOfMemoryError_ = 0;
  bool segmentAdded_ = false;
  bool collectionInProgress_ = false;
  bool compactEvery_ = false;
  void (*recordThrowPoint_)(Address) = nullptr;
};

}  // namespace brevanic::kernel
