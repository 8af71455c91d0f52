// First-fit allocation, pinned allocation and the escalation when a request does not fit.
#include <typeinfo>

#include "kernel/heap/heap.h"
#include "kernel/heap/memory_copy.h"

namespace brevanic::kernel {
namespace {

FreeChunk& chunkAt(Address chunk) { return *at<FreeChunk>(chunk); }

}  // namespace

Address Heap::allocate(std::uint32_t size) {
  // Keeps the rounded size below kNoRequest, which lastRequest uses to mean that there is no
  // usable resume link. The size is recorded unrounded here.
  if (size > kNoRequest - kGranule) {
    cursor_.lastRequest = kNoRequest;
    failedRequest_ = size;
    return 0;
  }
  std::uint32_t n = size <= kGranule ? kGranule : roundToGranule(size);
  // Every chunk before the resume link was smaller than the last request; when this one is
  // not smaller, the search can start there.
  std::uint32_t* startLink = n < cursor_.lastRequest ? &cursor_.freeList : cursor_.resumeLink;
  if (cursor_.pinMode != kPinModeNormal) return allocatePinned(n, startLink);

  // The loop has no end test of its own: it relies on the sentinel's size being no smaller than
  // any rounded request, so the search stops there at the latest.
  std::uint32_t* link = startLink;
  while (chunkAt(*link).size < n) link = &chunkAt(*link).next;
  Address chunk = *link;
  if (chunk == cursor_.sentinel) {
    cursor_.lastRequest = kNoRequest;
    failedRequest_ = n;
    return 0;
  }
  cursor_.lastRequest = n;
  FreeChunk& c = chunkAt(chunk);
  // An exact fit unlinks the chunk; otherwise the object takes the low end and the rest takes the
  // chunk's place in the list. From a 96-byte chunk at A, a 32-byte request gets A and leaves 64
  // bytes at A + 32.
  if (c.size == n) {
    *link = c.next;
  } else {
    Address rest = chunk + n;
    chunkAt(rest) = {rest + kFreeChunkClassOffset, 0, c.next, c.size - n};
    *link = rest;
  }
  // Every chunk before this link is smaller than n, also when the search began at the old resume
  // link, because n was then no smaller than the request that set it.
  cursor_.resumeLink = link;
  take(n);
  zeroFill(at<void>(chunk + 4), n - 4);
  return chunk;
}

bool Heap::isPinCandidate(Address chunk) const {
  const HeapSegment* segment = segmentContaining(chunk);
  if (segment == nullptr || !segment->pinArea) return false;
  Address end = chunk + chunkAt(chunk).size;
  // Must come before the header read below: above a chunk that reaches the segment's end there is
  // no object of this segment.
  if (end == segment->usableBase + segment->usableSize) return true;
  return pinCount(at<ObjectHeader>(end)->status) != 0;
}

// Pinned requests take the end of the last chunk that lies in a pin area and ends at the
// segment's end or right below a pinned object, so pinned objects gather together. When a
// movable object sits above every chunk large enough (the compactor may place one at a pin
// area's end), the end of the last large enough chunk in a pin area serves instead.
Address Heap::allocatePinned(std::uint32_t n, std::uint32_t* startLink) {
  // Both links are overwritten by later matches, so the whole list is walked and the last match
  // wins.
  std::uint32_t* found = nullptr;
  std::uint32_t* inPinArea = nullptr;
  for (std::uint32_t* link = startLink; *link != cursor_.sentinel; link = &chunkAt(*link).next) {
    if (chunkAt(*link).size < n) continue;
    if (isPinCandidate(*link)) {
      found = link;
    } else if (const HeapSegment* segment = segmentContaining(*link);
               segment != nullptr && segment->pinArea) {
      inPinArea = link;
    }
  }
  if (found == nullptr) found = inPinArea;
  // This search passes over large enough chunks outside the pin areas, so the rule behind the
  // resume link no longer holds and the next search must start at the head.
  cursor_.lastRequest = kNoRequest;
  if (found == nullptr) {
    failedRequest_ = n;
    return 0;
  }
  Address chunk = *found;
  FreeChunk& c = chunkAt(chunk);
  Address object;
  if (c.size == n) {
    *found = c.next;
    object = chunk;
  } else {
    // Cutting from the top leaves the chunk's address and links valid, so only its size changes:
    // 256 bytes less a request of 64 leaves 192, with the object at chunk + 192.
    c.size -= n;
    object = chunk + c.size;
  }
  cursor_.resumeLink = found;
  take(n);
  zeroFill(at<void>(object + 4), n - 4);
  // The one-shot mode ends here and the object starts with a pin count of 1. Region mode stays set
  // and leaves the count at 0.
  if (cursor_.pinMode == kPinModeNext) {
    setPinMode(kPinModeNormal);
    at<ObjectHeader>(object)->status = 1u << kPinCountShift;
  }
  return object;
}

bool Heap::retry(std::uint32_t size, std::int32_t pinMode, Address& result) {
  setPinMode(pinMode);
  // Skips the list search when even all free bytes together are too few. The sum is 64-bit so that
  // it cannot wrap.
  if (static_cast<std::uint64_t>(allocatedBytes()) + size > total_) return false;
  result = allocate(size);
  return result != 0;
}

Address Heap::allocateAfterFailure() {
  // Copied because a failing allocate() overwrites failedRequest_, both in the retries and in
  // creations made by a collection's clean-ups.
  const std::uint32_t size = failedRequest_;
  const std::int32_t savedMode = cursor_.pinMode;
  const bool pinned = savedMode != kPinModeNormal;
  Address result = 0;

  // Each stage runs in normal mode, so that objects created meanwhile are not pinned and do not
  // use up a pending one-shot pin; retry() sets the saved mode again.
  setPinMode(kPinModeNormal);
  runService(collector_);
  if (retry(size, savedMode, result)) return result;

  setPinMode(kPinModeNormal);
  // Compaction only joins free bytes that already exist, so it is worth running only when their
  // sum covers the request.
  if (total_ - allocatedBytes() >= size) runService(compactor_);
  if (retry(size, savedMode, result)) return result;

  if (pinned) {
    setPinMode(kPinModeNormal);
    if (makePinArea(size) && retry(size, savedMode, result)) return result;
  }

  setPinMode(kPinModeNormal);
  // A pinned request needs a pin area as well as new memory, hence makePinArea after the growth
  // and before the retry.
  if (growFromNative(size) && (!pinned || makePinArea(size)) &&
      retry(size, savedMode, result)) {
    return result;
  }
  setPinMode(kPinModeNormal);
  return 0;
}

std::int32_t Heap::pinNextAllocation() {
  setPinMode(kPinModeNext);
  return 1;
}

// Switching the region off also drops a pending one-shot pin, since both share one mode word.
bool Heap::setPinRegionMode(bool on) {
  bool wasOn = cursor_.pinMode == kPinModeRegion;
  setPinMode(on ? kPinModeRegion : kPinModeNormal);
  return wasOn;
}

std::uint32_t Heap::pinObject(Address object) {
  ObjectHeader& header = *at<ObjectHeader>(object);
  if (isImageStatus(header.status)) return header.status;
  const HeapSegment* segment = segmentContaining(object);
  if (segment == nullptr || !segment->pinArea) {
    fail(ThrowableKind::kRuntimeException, "Strict locking rule broken");
  }
  // Tested before adding, so a refused call leaves the status word as it was.
  if (pinCount(header.status) == kMaxPinCount) {
    fail(ThrowableKind::kRuntimeException, "Object lock count exceeded");
  }
  header.status += 1u << kPinCountShift;
  return header.status;
}

bool Heap::isPinned(Address object) {
  // Image objects pass through the keep-in-place bit, as their status has bits 0 and 1 both set.
  return (at<ObjectHeader>(object)->status & (kPinCountMask | kStatusKeepInPlace)) != 0;
}

bool Heap::isImageObject(Address object) {
  return isImageStatus(at<ObjectHeader>(object)->status);
}

MemoryService* Heap::registerService(MemoryService*& slot, MemoryService* service,
                                     const char* refusal) {
  MemoryService* previous = slot;
  // A null service is refused once one is registered, and is tested first because typeid of a
  // dereferenced null pointer throws. The comparison is of dynamic types.
  if (previous != nullptr && (service == nullptr || typeid(*previous) != typeid(*service))) {
    fail(ThrowableKind::kRuntimeException, refusal);
  }
  slot = service;
  return previous;
}

MemoryService* Heap::registerCollector(MemoryService* collector) {
  return registerService(collector_, collector, "Collector already registered");
}

MemoryService* Heap::registerCompactor(MemoryService* compactor) {
  return registerService(compactor_, compactor, "Compactor already registered");
}

void Heap::runService(MemoryService* service) {
  if (service != nullptr) service->run();
}

void Heap::runCollector() { runService(collector_); }

void Heap::collectIfNeeded(std::int32_t percent) {
  // The free share is rounded down: 259 free bytes of 1000 count as 25, so a percent of 25 runs
  // both services and 24 does not. An empty heap skips the division and runs them too.
  if (percent < 100 && total_ != 0 &&
      static_cast<std::int64_t>(percent) <
          static_cast<std::int64_t>(total_ - allocatedBytes()) * 100 / total_) {
    return;
  }
  runService(collector_);
  runService(compactor_);
}

void Heap::finishCollector() {
  if (collector_ != nullptr) collector_->finish();
}

std::int32_t Heap::heapControl(std::int32_t code) {
  if (collectionInProgress_) return 1;
  switch (code) {
    case 0: runCollector(); break;
    // 100 bypasses the free-share test, so both services run.
    case 1: collectIfNeeded(100); break;
    case 2: shrink(); break;
    default: break;
  }
  return 0;
}

void Heap::fail(ThrowableKind kind, const char* message) {
  // A one-shot pin left pending would otherwise fall on whatever object is created next.
  setPinMode(kPinModeNormal);
  throw ThrowRequest{kind, message};
}

}  // namespace brevanic::kernel
