// What the heap calls out to: the memory services that reclaim space (the collector and the
// compactor) and the provider of memory blocks.
#pragma once

#include <cstdint>

#include "layout/memory_words.h"

namespace brevanic::kernel {

// A service that registers with the heap. The heap runs it when memory runs short or when
// asked to (collection or compaction), and calls finish() on Heap::finishCollector.
class MemoryService {
 public:
  virtual ~MemoryService() = default;
  virtual void run() = 0;
  virtual void finish() = 0;
};

// Hands memory blocks to the heap and takes them back.
class BlockProvider {
 public:
  struct Block {
    Address address = 0;  // 0: no block
    std::uint32_t size = 0;
  };

  virtual ~BlockProvider() = default;
  // A request for 0 bytes hands over the initial heap block.
  virtual Block heapArea(std::uint32_t size) = 0;
  virtual void releaseHeapArea(Address block) = 0;
};

}  // namespace brevanic::kernel
