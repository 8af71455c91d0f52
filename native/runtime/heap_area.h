// The memory the object heap lives in: one block of kHeapAreaBytes mapped at a fixed low
// address, below the compiler's placeholder address ranges and above the executable.
#pragma once

#include <cstdint>

#include "kernel/heap/memory_services.h"
#include "layout/object_layout.h"

namespace brevanic::runtime {

inline constexpr std::uint32_t kHeapAreaAddress = 0x01000000;
inline constexpr std::uint32_t kHeapAreaBytes = 0x800000;
// The arena of code compiled on the device lies right after the heap area, within branch
// reach of the runtime's code.
inline constexpr std::uint32_t kCodeArenaAddress = kHeapAreaAddress + kHeapAreaBytes;
// Arrays stay below kArrayLengthBound elements even with the move torture's second segment.
static_assert(2 * kHeapAreaBytes < kernel::kArrayLengthBound);

// Maps the heap area; on failure answers false with a description in `error`. Also fails
// when the executable does not end below the area.
bool mapHeapArea(const char*& error);

// The block provider of this system: the request for 0 bytes hands over the heap area;
// every other request gets no block, and given-back blocks are ignored, so the heap keeps
// its initial size.
class HeapAreaProvider : public kernel::BlockProvider {
 public:
  // `initialBytes`: how much of the area, from its start, the initial block is.
  explicit HeapAreaProvider(std::uint32_t initialBytes = kHeapAreaBytes)
      : initialBytes_(initialBytes) {}
  Block heapArea(std::uint32_t size) override;
  void releaseHeapArea(kernel::Address) override {}

 private:
  std::uint32_t initialBytes_;
};

}  // namespace brevanic::runtime
