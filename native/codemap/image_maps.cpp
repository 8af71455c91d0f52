#include "codemap/image_maps.h"

#include "layout/memory_words.h"

namespace brevanic::codemap {

const char* registerImageMaps(CodeMap& maps, uint32_t trailerAddress) {
  const uint32_t* trailer = kernel::at<const uint32_t>(trailerAddress);
  for (uint32_t i = 1; i <= trailer[0]; ++i) {
    if (const char* error = maps.registerChain(kernel::at<const uint32_t>(trailer[i]))) return error;
  }
  return nullptr;
}

}  // namespace brevanic::codemap
