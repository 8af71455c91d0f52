#include "graphics/image_budget.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "graphics/graphics_failure.h"
#include "system/property_store.h"

namespace brevanic::graphics {
namespace {

HeapControl heapControl_ = nullptr;

bool fits(const ImageBudget& budget, std::uint64_t bytes) {
  return budget.limitBytes == 0 || budget.usedBytes + bytes <= budget.limitBytes;
}

}  // namespace

ImageBudget& imageBudget() {
  static ImageBudget budget;
  return budget;
}

void setImageBudgetHeapControl(HeapControl heapControl) { heapControl_ = heapControl; }

std::uint64_t parseImageBufferLimit(const char* value) {
  if (value == nullptr || *value < '0' || *value > '9') return 0;
  std::uint64_t number = 0;
  const char* p = value;
  for (; *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + static_cast<std::uint64_t>(*p - '0');
    if (number > 0x7FFFFFFF) return 0;
  }
  unsigned shift = 0;
  if (*p == 'K' || *p == 'k') {
    shift = 10;
    ++p;
  } else if (*p == 'M' || *p == 'm') {
    shift = 20;
    ++p;
  }
  if (*p != '\0') return 0;
  const std::uint64_t limit = number << shift;
  return limit > 0x7FFFFFFF ? 0 : limit;
}

void chargeImageBudget(std::uint64_t bytes) {
  ImageBudget& budget = imageBudget();
  if (!budget.limitRead) {
    budget.limitRead = true;
    budget.limitBytes = parseImageBufferLimit(
        system::processProperties().get("com.vorx.imagebufferlimit"));
  }
  for (std::int32_t control = 0; !fits(budget, bytes); ++control) {
    if (control > 1 || heapControl_ == nullptr) {
      if (!budget.refusalReported) {
        budget.refusalReported = true;
        std::fprintf(stderr,
                     "brevanic: an image of %" PRIu64 " bytes does not fit the image budget (%" PRIu64
                     " of %" PRIu64 " bytes in use); -Dcom.vorx.imagebufferlimit=SIZE sets the budget"
                     " (for instance 8M)\n",
                     bytes, budget.usedBytes, budget.limitBytes);
      }
      fail(Failure::kOutOfMemory);
    }
    heapControl_(control);
  }
  budget.usedBytes += bytes;
}

void releaseImageBudget(std::uint64_t bytes) {
  ImageBudget& budget = imageBudget();
  budget.usedBytes = bytes > budget.usedBytes ? 0 : budget.usedBytes - bytes;
}

}  // namespace brevanic::graphics
