// A small class world for kernel tests: memory mapped below 4 GB (so target addresses are
// real addresses on the host too), an image header, class records with their VTables, and
// a block provider that hands out blocks of that memory.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/heap/heap.h"
#include "kernel/heap/memory_services.h"
#include "layout/class_layout.h"
#include "layout/memory_words.h"

namespace brevanic::kernel::testing {

// Memory below 4 GB, unmapped on destruction.
class LowMemory {
 public:
  explicit LowMemory(std::uint32_t size);
  ~LowMemory();
  LowMemory(const LowMemory&) = delete;
  LowMemory& operator=(const LowMemory&) = delete;

  Address base() const { return base_; }
  std::uint32_t size() const { return size_; }

 private:
  Address base_;
  std::uint32_t size_;
};

// Hands out the initial block for a request of 0 and, while any are left, the extra
// blocks given with addGrowthBlock for other requests.
class TestBlocks : public BlockProvider {
 public:
  TestBlocks(Address initial, std::uint32_t size) : initial_{initial, size} {}
  void addGrowthBlock(Address block, std::uint32_t size) { growth_.push_back({block, size}); }

  Block heapArea(std::uint32_t size) override;
  void releaseHeapArea(Address block) override { released.push_back(block); }

  std::vector<std::uint32_t> requests;
  std::vector<Address> released;

 private:
  Block initial_;
  std::vector<Block> growth_;
};

// Image memory with class records laid out by a bump pointer.
class TestWorld {
 public:
  explicit TestWorld(std::uint32_t heapBytes = 64 * 1024);

  // A class; depth and display follow from the superclass. `referenceOffsets` is its
  // reference map: the byte offsets of its fields that hold references.
  Address makeClass(std::uint32_t flags, std::int32_t instanceSize, Address superclass,
                    const std::vector<Address>& interfaces = {},
                    const std::vector<std::int16_t>& referenceOffsets = {});
  Address makeArrayClass(Address elementClass, ElementShift shift);
  Address makePrimitiveClass(ElementShift shift);

  // Takes `bytes` of image memory, zeroed, 32-byte aligned.
  Address take(std::uint32_t bytes);

  HeapImage heapImage() const { return {header_, segmentVTable_, outOfMemoryErrorClass_}; }
  Address header() const { return header_; }
  Address heapBlock() const { return heapBlock_; }
  std::uint32_t heapBlockSize() const { return heapBlockSize_; }
  Address objectClass() const { return object_; }
  Address outOfMemoryErrorClass() const { return outOfMemoryErrorClass_; }

  // Memory after the heap block, for growth and replacement blocks.
  Address spare() const { return spare_; }
  std::uint32_t spareSize() const { return spareSize_; }

 private:
  LowMemory memory_;
  Address next_;
  Address header_;
  Address object_;
  Address segmentVTable_;
  Address outOfMemoryErrorClass_;
  Address heapBlock_;
  std::uint32_t heapBlockSize_;
  Address spare_;
  std::uint32_t spareSize_;
};

}  // namespace brevanic::kernel::testing
