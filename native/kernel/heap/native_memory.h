// The memory entries of native code: heap control and the heap blocks natives hand to the
// heap or take back (the image budget of the graphics natives, media buffers). VM thread
// only, outside a collection's own work; each acts on the heap of the running class side.
#pragma once

#include <cstdint>

#include "layout/memory_words.h"

namespace brevanic::kernel {

// Requests of nativeHeapControl.
enum class HeapControl : std::int32_t {
  kCollect = 0,            // run the collector
  kCollectAndCompact = 1,  // the collector, then the compactor
  kShrink = 2,             // give releasable segments without live objects back
};

// Runs the request. While a collection is in progress nothing runs and the answer is 1 at
// once; otherwise 0 (also for an unknown code, which does nothing).
std::int32_t nativeHeapControl(std::int32_t code);

// Adds `size` bytes at `block` (the caller's memory, which it no longer uses) to the heap as
// a new segment; `notReleasable` keeps the heap from giving the block back when it shrinks.
// False when the block is too small to become a segment.
bool nativeAddHeapBlock(Address block, std::uint32_t size, bool notReleasable);

// Takes back a block added before: its live objects move to other segments first. False
// when they find no room there, or the block is a pin area or no segment of the heap.
bool nativeReleaseHeapBlock(Address block);

// Puts `newBlock` of `newSize` bytes (at least the old block's usable size) in the place of
// the segment at `oldBlock`, whose objects move out; the caller owns `oldBlock` again.
// False when the old block is no segment or a pin area, the new one is too small, or the
// objects cannot move.
bool nativeReplaceHeapBlock(Address oldBlock, Address newBlock, std::uint32_t newSize,
                            bool notReleasable);

}  // namespace brevanic::kernel
