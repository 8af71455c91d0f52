/*
 * Forwards the memory requests of native code to the heap of the current kernel, which does the
 * work and supplies the answers.
 */
#include "kernel/heap/native_memory.h"

#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/heap.h"

namespace brevanic::kernel {

std::int32_t nativeHeapControl(std::int32_t code) { return kernel().heap->heapControl(code); }

bool nativeAddHeapBlock(Address block, std::uint32_t size, bool notReleasable) {
  // Heap takes the opposite flag, whether the segment may be released, hence the negation.
  return kernel().heap->addSegment(block, size, !notReleasable);
}

bool nativeReleaseHeapBlock(Address block) { return kernel().heap->releaseSegmentAt(block); }

bool nativeReplaceHeapBlock(Address oldBlock, Address newBlock, std::uint32_t newSize,
                            bool notReleasable) {
  return kernel().heap->replaceSegment(oldBlock, newBlock, newSize, !notReleasable);
}

}  // namespace brevanic::kernel
