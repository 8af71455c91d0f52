// Heap segments: adding blocks, pin areas, segment order, and giving blocks back.
#include "kernel/heap/heap.h"

namespace brevanic::kernel {
namespace {

FreeChunk& chunkAt(Address chunk) { return *at<FreeChunk>(chunk); }
HeapSegment* segmentPtr(Address segment) { return at<HeapSegment>(segment); }

constexpr std::uint32_t kSegmentRecordBytes = sizeof(HeapSegment);

Address segmentEnd(const HeapSegment& segment) {
  return segment.usableBase + segment.usableSize;
}

bool inside(const HeapSegment& segment, Address address) {
  return address >= segment.usableBase && address < segmentEnd(segment);
}

}  // namespace

HeapSegment* Heap::segmentContaining(Address address) const {
  for (Address s = segments_; s != 0; s = segmentPtr(s)->next) {
    if (inside(*segmentPtr(s), address)) return segmentPtr(s);
  }
  return nullptr;
}

HeapSegment* Heap::segmentAt(Address rawBlock) const {
  for (Address s = segments_; s != 0; s = segmentPtr(s)->next) {
    if (segmentPtr(s)->rawBlock == rawBlock) return segmentPtr(s);
  }
  return nullptr;
}

bool Heap::addSegment(Address block, std::uint32_t size, bool releasable) {
  if (block == 0) return false;
  Address record = (block + 3) & ~3u;
  std::uint64_t blockEnd = static_cast<std::uint64_t>(block) + size;
  std::uint64_t base = (static_cast<std::uint64_t>(record) + kSegmentRecordBytes + 31) & ~31ull;
  std::uint64_t end = blockEnd & ~31ull;
  if (end <= base || end > 0xFFFFFFFFull) return false;

  HeapSegment& segment = *segmentPtr(record);
  segment.header = {image_.segmentVTable, kStatusImageBits, 0};
  segment.usableBase = static_cast<Address>(base);
  segment.rawBlock = block;
  segment.usableSize = static_cast<std::uint32_t>(end - base);
  segment.next = segments_;
  segment.pinArea = 0;
  segment.releasable = releasable ? 1 : 0;
  segment.padding[0] = segment.padding[1] = 0;
  segments_ = record;

  if (segment.usableBase < lowest_) lowest_ = segment.usableBase;
  if (highest_ < segment.usableBase) highest_ = segmentEnd(segment);
  total_ += segment.usableSize;

  Address chunk = segment.usableBase;
  chunkAt(chunk) = {chunk + kFreeChunkClassOffset, 0, cursor_.freeList, segment.usableSize};
  cursor_.freeList = chunk;
  segmentAdded_ = true;
  invalidateResumeLink();
  return true;
}

bool Heap::growFromNative(std::uint32_t size) {
  segmentAdded_ = false;
  std::uint32_t request = size == 0 ? 0 : size + ((kSegmentRecordBytes + 3) & ~3u) + 32;
  if (size != 0 && request < size) return false;
  BlockProvider::Block block = provider_.heapArea(request);
  addSegment(block.address, block.size, true);
  return segmentAdded_;
}

bool Heap::makePinArea(std::uint32_t size) {
  for (Address c = cursor_.freeList; c != cursor_.sentinel; c = chunkAt(c).next) {
    if (chunkAt(c).size < size) continue;
    HeapSegment* segment = segmentContaining(c);
    if (segment != nullptr && segment->releasable && !segment->pinArea) {
      segment->pinArea = 1;
      moveSegmentToEnd(segment);
      return true;
    }
  }
  return false;
}

void Heap::unlinkSegment(HeapSegment* segment) {
  Address record = addressOf(segment);
  for (std::uint32_t* link = &segments_; *link != 0; link = &segmentPtr(*link)->next) {
    if (*link == record) {
      *link = segment->next;
      segment->next = 0;
      return;
    }
  }
}

void Heap::moveSegmentToEnd(HeapSegment* segment) {
  unlinkSegment(segment);
  std::uint32_t* tail = &segments_;
  while (*tail != 0) tail = &segmentPtr(*tail)->next;
  *tail = addressOf(segment);

  // Cut the segment's run of chunks out of the free list and put it before the sentinel.
  std::uint32_t* link = &cursor_.freeList;
  while (*link != cursor_.sentinel && !inside(*segment, *link)) link = &chunkAt(*link).next;
  if (*link != cursor_.sentinel) {
    Address first = *link;
    Address last = first;
    while (chunkAt(last).next != cursor_.sentinel && inside(*segment, chunkAt(last).next)) {
      last = chunkAt(last).next;
    }
    *link = chunkAt(last).next;
    while (*link != cursor_.sentinel) link = &chunkAt(*link).next;
    *link = first;
    chunkAt(last).next = cursor_.sentinel;
  }
  invalidateResumeLink();
}

void Heap::orderByPinArea(std::uint8_t keepFirst) {
  std::uint32_t count = 0;
  for (Address s = segments_; s != 0; s = segmentPtr(s)->next) ++count;
  // Visit each segment once in its current order; those that differ go to the end.
  Address s = segments_;
  for (std::uint32_t i = 0; i < count; ++i) {
    Address next = segmentPtr(s)->next;
    if (segmentPtr(s)->pinArea != keepFirst) moveSegmentToEnd(segmentPtr(s));
    s = next;
  }
}

bool Heap::isEmpty(const HeapSegment& segment) const {
  Address first = segment.usableBase;
  return isFreeChunk(first, chunkAt(first).classWord) &&
         chunkAt(first).size == segment.usableSize;
}

std::uint32_t Heap::usedBytes(const HeapSegment& segment) const {
  std::uint32_t used = segment.usableSize;
  for (Address c = cursor_.freeList; c != cursor_.sentinel; c = chunkAt(c).next) {
    if (inside(segment, c)) used -= chunkAt(c).size;
  }
  return used;
}

bool Heap::evacuate(HeapSegment* segment) {
  moveSegmentToEnd(segment);
  collectIfNeeded(100);
  if (isEmpty(*segment)) return true;
  growFromNative(usedBytes(*segment));
  collectIfNeeded(100);
  if (isEmpty(*segment)) return true;
  orderByPinArea(0);
  return false;
}

bool Heap::releaseSegment(HeapSegment* segment, bool forced) {
  if (segment->pinArea) return false;
  if (!isEmpty(*segment) && !(forced && evacuate(segment))) return false;
  Address chunk = segment->usableBase;
  std::uint32_t* link = &cursor_.freeList;
  while (*link != cursor_.sentinel && *link != chunk) link = &chunkAt(*link).next;
  if (*link == chunk) *link = chunkAt(chunk).next;
  invalidateResumeLink();
  total_ -= segment->usableSize;
  unlinkSegment(segment);
  provider_.releaseHeapArea(segment->rawBlock);
  return true;
}

void Heap::shrink() {
  orderByPinArea(1);
  collectIfNeeded(100);
  for (Address s = segments_; s != 0;) {
    HeapSegment* segment = segmentPtr(s);
    s = segment->next;
    if (segment->releasable && !segment->pinArea && isEmpty(*segment)) {
      releaseSegment(segment, false);
    }
  }
  orderByPinArea(0);
}

bool Heap::releaseSegmentAt(Address rawBlock) {
  HeapSegment* segment = segmentAt(rawBlock);
  return segment != nullptr && releaseSegment(segment, true);
}

bool Heap::replaceSegment(Address oldBlock, Address newBlock, std::uint32_t newSize,
                          bool releasable) {
  HeapSegment* old = segmentAt(oldBlock);
  if (old == nullptr || old->pinArea || old->usableSize > newSize) return false;
  if (!addSegment(newBlock, newSize, releasable)) return false;
  moveSegmentToEnd(segmentPtr(segments_));
  moveSegmentToEnd(old);
  collectIfNeeded(100);
  return releaseSegment(old, true);
}

void Heap::resetFreeList() {
  cursor_.freeList = cursor_.sentinel;
  freeListTail_ = &cursor_.freeList;
  invalidateResumeLink();
}

void Heap::appendFreeChunk(Address chunk, std::uint32_t size) {
  chunkAt(chunk) = {chunk + kFreeChunkClassOffset, 0, cursor_.sentinel, size};
  *freeListTail_ = chunk;
  freeListTail_ = &chunkAt(chunk).next;
}

void Heap::setAllocatedBytes(std::uint32_t bytes) {
  std::uint32_t allowance = bytes > kBudgetFloor ? bytes : kBudgetFloor;
  const std::uint32_t pinned = cursor_.pinMode != kPinModeNormal ? kPinnedBudget : 0;
  cursor_.budgetEnd = bytes + allowance - pinned;
  cursor_.budgetLeft = static_cast<std::int32_t>(allowance - pinned);
}

void Heap::setPinMode(std::int32_t mode) {
  const bool was = cursor_.pinMode != kPinModeNormal;
  const bool is = mode != kPinModeNormal;
  if (was != is) {
    const std::uint32_t shift = is ? 0u - kPinnedBudget : kPinnedBudget;
    cursor_.budgetEnd += shift;
    cursor_.budgetLeft =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(cursor_.budgetLeft) + shift);
  }
  cursor_.pinMode = mode;
}

void Heap::releaseAllSegments() {
  while (segments_ != 0) {
    HeapSegment* segment = segmentPtr(segments_);
    segments_ = segment->next;
    provider_.releaseHeapArea(segment->rawBlock);
  }
  cursor_.freeList = cursor_.sentinel;
  invalidateResumeLink();
  total_ = 0;
  setAllocatedBytes(0);
  lowest_ = 0xFFFFFFFF;
  highest_ = 0;
}

}  // namespace brevanic::kernel
