/*
 * Hands out zeroed memory by moving a pointer through anonymous mappings, which stay in place
 * until the destructor unmaps them.
 */
#include "suites/suite_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace brevanic::suites {

namespace {
constexpr std::uint32_t kChunkBytes = 64 * 1024;
}

SuiteMemory::~SuiteMemory() {
  for (const Chunk& c : chunks_) munmap(c.start, c.bytes);
}

kernel::Address SuiteMemory::allocate(std::uint32_t bytes) {
  bytes = (bytes + 7) & ~7u;
  // A request that does not fit leaves the rest of the current chunk unused; 100000 bytes map
  // 102400, their own size in whole pages.
  if (bytes > left_) {
    const std::size_t size = std::max<std::size_t>(kChunkBytes, (bytes + 4095) & ~std::size_t{4095});
    void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) throw std::bad_alloc();
    chunks_.push_back({start, size});
    next_ = kernel::addressOf(start);
    left_ = static_cast<std::uint32_t>(size);
  }
  const kernel::Address at = next_;
  next_ += bytes;
  left_ -= bytes;
  return at;
}

}  // namespace brevanic::suites
