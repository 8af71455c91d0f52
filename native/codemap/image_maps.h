// The class image's code maps, as its code-region trailer (image header word 33) lists them:
// {number of regions, address of each region's map (right after the region's code), image
// start}.
#pragma once

#include <cstdint>

#include "codemap/code_map.h"

namespace brevanic::codemap {

// Registers every map the trailer at trailerAddress lists, as regions of the image. Answers
// why a map was refused (a broken image: the kernel's fatal error), or nullptr.
const char* registerImageMaps(CodeMap& maps, uint32_t trailerAddress);

}  // namespace brevanic::codemap
