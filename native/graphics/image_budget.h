// The image budget: the bitmap bytes of all live surfaces, counted against the limit that
// the property "com.vorx.imagebufferlimit" sets (read once, on the first charge).
//
// Only the VM thread charges and releases, so the words need no lock.
#pragma once

#include <cstdint>

namespace brevanic::graphics {

struct ImageBudget {
  std::uint64_t usedBytes = 0;   // stride * height of every live surface
  std::uint64_t limitBytes = 0;  // 0: no limit
  bool limitRead = false;        // the property has been read
  bool refusalReported = false;  // the console was told of a refusal (once a process)
};

// The process's budget.
ImageBudget& imageBudget();

// Heap control as the heap offers it to natives: 0 collect, 1 collect and compact. A
// collection frees the surfaces of dead images through their finalisers. Until one is
// installed an over-budget charge fails at once.
using HeapControl = std::int32_t (*)(std::int32_t code);
void setImageBudgetHeapControl(HeapControl heapControl);

// The limit a property value names: a decimal number with an optional suffix K/k (x1024)
// or M/m (x1048576). Empty, malformed, any other suffix, or a product that does not fit in
// 31 bits: 0 (no limit).
std::uint64_t parseImageBufferLimit(const char* value);

// Charges a new surface of `bytes`: when over the limit, asks for heap control 0, then 1,
// checking after each; still over: GraphicsFailure kOutOfMemory, nothing charged, and on the
// first such refusal one console line that names the property.
void chargeImageBudget(std::uint64_t bytes);
// Gives back a surface's bytes.
void releaseImageBudget(std::uint64_t bytes);

}  // namespace brevanic::graphics
