#include "graphics/image_budget.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "graphics/graphics_failure.h"
#include "system/image_budget_setting.h"
#include "system/property_store.h"

namespace brevanic::graphics {
namespace {

HeapControl heapControl_ = nullptr;

bool fits(const ImageBudget& budget, std::uint64_t bytes) {
  return budget.usedBytes + bytes <= budget.limitBytes;
}

}  // namespace

ImageBudget& imageBudget() {
  static ImageBudget budget;
  return budget;
}

void setImageBudgetHeapControl(HeapControl heapControl) { heapControl_ = heapControl; }

void chargeImageBudget(std::uint64_t bytes) {
  ImageBudget& budget = imageBudget();
  if (!budget.limitRead) {
    budget.limitRead = true;
    budget.limitBytes =
        system::parseImageBufferLimit(system::processProperties().get(system::kImageBudgetSetting));
    if (budget.limitBytes == 0) budget.limitBytes = system::kDefaultImageBudget;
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
