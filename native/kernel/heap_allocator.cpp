// First-fit allocation, pinned allocation and the escalation when a request does not fit.
#include <typeinfo>

#include "kernel/heap.h"
#include "kernel/memory_copy.h"

namespace brevanic::kernel {
namespace {

FreeChunk& chunkAt(Address chunk) { return *at<FreeChunk>(chunk); }

}  // namespace

// Takes the first free chunk that is large enough. On failure it answers 0 and leaves the size in
// failedRequest_ for allocateAfterFailure.
Address Heap::allocate(std::uint32_t size) {
  // Refusing sizes this large keeps the rounded n below kNoRequest, so a stored kNoRequest sends
  // the next search to the list head.
  if (size > kNoRequest - kGranule) {
    lastRequest_ = kNoRequest;
    failedRequest_ = size;
    return 0;
  }
  std::uint32_t n = size <= kGranule ? kGranule : roundToGranule(size);
  // Every chunk before the resume link was smaller than the last request; when this one is
  // not smaller, the search can start there.
  std::uint32_t* startLink = n < lastRequest_ ? &freeList_ : resumeLink_;
  if (pinMode_ != kPinModeNormal) return allocatePinned(n, startLink);

  // The loop has no end test, so the sentinel's size must be at least n. After a request for 64
  // bytes, one for 128 resumes at resumeLink_, while one for 32 starts at freeList_.
  std::uint32_t* link = startLink;
  while (chunkAt(*link).size < n) link = &chunkAt(*link).next;
  Address chunk = *link;
  if (chunk == sentinel_) {
    lastRequest_ = kNoRequest;
    failedRequest_ = n;
    return 0;
  }
  lastRequest_ = n;
  FreeChunk& c = chunkAt(chunk);
  if (c.size == n) {
    *link = c.next;
  } else {
    // The object takes the front: a 32-byte request from a 96-byte chunk leaves 64 bytes at chunk
    // + 32, linked in the same place.
    Address rest = chunk + n;
    chunkAt(rest) = {rest + kFreeChunkClassOffset, 0, c.next, c.size - n};
    *link = rest;
  }
  resumeLink_ = link;
  allocated_ += n;
  // The first word is not cleared, so the caller must not take it for zero.
  zeroFill(at<void>(chunk + 4), n - 4);
  return chunk;
}

bool Heap::isPinCandidate(Address chunk) const {
  const HeapSegment* segment = segmentContaining(chunk);
  if (segment == nullptr || !segment->pinArea) return false;
  Address end = chunk + chunkAt(chunk).size;
  // This test comes first because there is no object header to read at the segment's end.
  if (end == segment->usableBase + segment->usableSize) return true;
  return pinCount(at<ObjectHeader>(end)->status) != 0;
}

// Pinned requests take the end of the last chunk that lies in a pin area and ends at the
// segment's end or right below a pinned object, so pinned objects gather together.
Address Heap::allocatePinned(std::uint32_t n, std::uint32_t* startLink) {
  std::uint32_t* found = nullptr;
  for (std::uint32_t* link = startLink; *link != sentinel_; link = &chunkAt(*link).next) {
    if (chunkAt(*link).size >= n && isPinCandidate(*link)) found = link;
  }
  // The walk may have passed large chunks that were no pin candidates, so the next search has to
  // start at the list head.
  lastRequest_ = kNoRequest;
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
    // Cutting from the high end keeps the chunk's address and link valid: taking 32 bytes from 96
    // at 0x1000 leaves 64 and puts the object at 0x1040.
    c.size -= n;
    object = chunk + c.size;
  }
  resumeLink_ = found;
  allocated_ += n;
  zeroFill(at<void>(object + 4), n - 4);
  // The one-shot mode ends here with a pin count of 1. A failed search returns earlier with the
  // mode still set, so allocateAfterFailure can read it.
  if (pinMode_ == kPinModeNext) {
    pinMode_ = kPinModeNormal;
    at<ObjectHeader>(object)->status = 1u << kPinCountShift;
  }
  return object;
}

bool Heap::retry(std::uint32_t size, std::int32_t pinMode, Address& result) {
  pinMode_ = pinMode;
  // The 64-bit sum cannot wrap, so a request beyond the total is turned down without a search.
  if (static_cast<std::uint64_t>(allocated_) + size > total_) return false;
  result = allocate(size);
  return result != 0;
}

// Escalates from collection to compaction, a pin area and then growth, retrying in between. It
// must follow the failed allocate directly, since it reads failedRequest_ and pinMode_.
Address Heap::allocateAfterFailure() {
  const std::uint32_t size = failedRequest_;
  const std::int32_t savedMode = pinMode_;
  const bool pinned = savedMode != kPinModeNormal;
  Address result = 0;

  // Normal mode keeps allocations made during the service from being pinned; retry puts the saved
  // mode back.
  pinMode_ = kPinModeNormal;
  runService(collector_);
  if (retry(size, savedMode, result)) return result;

  pinMode_ = kPinModeNormal;
  // Compaction gathers free space but adds none, so it is skipped when the free total is below the
  // request.
  if (total_ - allocated_ >= size) runService(compactor_);
  if (retry(size, savedMode, result)) return result;

  if (pinned) {
    pinMode_ = kPinModeNormal;
    if (makePinArea(size) && retry(size, savedMode, result)) return result;
  }

  pinMode_ = kPinModeNormal;
  if (growFromNative(size) && (!pinned || makePinArea(size)) &&
      retry(size, savedMode, result)) {
    return result;
  }
  pinMode_ = kPinModeNormal;
  return 0;
}

std::int32_t Heap::pinNextAllocation() {
  pinMode_ = kPinModeNext;
  return 1;
}

// Answers the former state so that a nested caller can restore it. Turning it off also drops a
// pending pinNextAllocation.
bool Heap::setPinRegionMode(bool on) {
  bool wasOn = pinMode_ == kPinModeRegion;
  pinMode_ = on ? kPinModeRegion : kPinModeNormal;
  return wasOn;
}

std::uint32_t Heap::pinObject(Address object) {
  ObjectHeader& header = *at<ObjectHeader>(object);
  if (isImageStatus(header.status)) return header.status;
  const HeapSegment* segment = segmentContaining(object);
  if (segment == nullptr || !segment->pinArea) {
    fail(ThrowableKind::kRuntimeException, "Strict locking rule broken");
  }
  if (pinCount(header.status) == kMaxPinCount) {
    fail(ThrowableKind::kRuntimeException, "Object lock count exceeded");
  }
  header.status += 1u << kPinCountShift;
  return header.status;
}

bool Heap::isPinned(Address object) {
  return (at<ObjectHeader>(object)->status & (kPinCountMask | kStatusKeepInPlace)) != 0;
}

bool Heap::isImageObject(Address object) {
  return isImageStatus(at<ObjectHeader>(object)->status);
}

// A registered service can be replaced by one of the same dynamic type, but not cleared with null.
MemoryService* Heap::registerService(MemoryService*& slot, MemoryService* service,
                                     const char* refusal) {
  MemoryService* previous = slot;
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
  // Stops while the free share, rounded down, is above percent: with 300 of 1000 bytes free, 20
  // stops and 30 collects.
  if (percent < 100 && total_ != 0 &&
      static_cast<std::int64_t>(percent) <
          static_cast<std::int64_t>(total_ - allocated_) * 100 / total_) {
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
    case 1: collectIfNeeded(100); break;
    case 2: shrink(); break;
    default: break;
  }
  return 0;
}

void Heap::fail(ThrowableKind kind, const char* message) {
  // Cleared before the throw, so a pending pin cannot reach an allocation made while the error is
  // handled.
  pinMode_ = kPinModeNormal;
  throw ThrowRequest{kind, message};
}

}  // namespace brevanic::kernel
