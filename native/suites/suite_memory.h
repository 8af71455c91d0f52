#pragma once
// The memory a suite's own objects live in while its code is live: class records, VTables,
// interface tables, string objects and their characters, statics and code maps. It lies
// outside the heap, as the image's objects do, so compiled code holds their addresses and
// no collector moves them; the words in it that hold heap references are registered roots.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/memory_words.h"

namespace brevanic::suites {

class SuiteMemory {
 public:
  SuiteMemory() = default;
  ~SuiteMemory();
  SuiteMemory(const SuiteMemory&) = delete;
  SuiteMemory& operator=(const SuiteMemory&) = delete;

  // bytes of zeroed memory aligned to 8 that stay where they are; throws std::bad_alloc
  // when the system has none.
  kernel::Address allocate(std::uint32_t bytes);

 private:
  struct Chunk {
    void* start;
    std::size_t bytes;
  };
  std::vector<Chunk> chunks_;
  kernel::Address next_ = 0;
  std::uint32_t left_ = 0;
};

}  // namespace brevanic::suites
