// The image budget: the bitmap bytes of all live surfaces, counted against the limit that
// the property "com.vorx.imagebufferlimit" sets (read once, on the first charge;
// system/image_budget_setting.h). A value it cannot use (one the registry holds: the command
// line refuses one) keeps the default limit.
//
// Only the VM thread charges and releases, so the words need no lock.
#pragma once

#include <cstdint>

namespace brevanic::graphics {

struct ImageBudget {
  std::uint64_t usedBytes = 0;   // stride * height of every live surface
  std::uint64_t limitBytes = 0;  // 0 until the property is read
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

// Charges a new surface of `bytes`: when over the limit, asks for heap control 0, then 1,
// checking after each; still over: GraphicsFailure kOutOfMemory, nothing charged, and on the
// first such refusal one console line that names the property.
void chargeImageBudget(std::uint64_t bytes);
// Gives back a surface's bytes.
void releaseImageBudget(std::uint64_t bytes);

}  // namespace brevanic::graphics
