// The reference map below a VTable: the byte offsets of the instance fields that hold
// references, as signed 16-bit halfwords read downwards from the upper half of word -6,
// ended by a halfword holding minus twice the number of offsets.
#pragma once

#include <cstdint>
#include <vector>

namespace brevanic::kernel {

// The words -6, -7, ... that hold the map of `offsets` (in the order given), terminator
// included; an odd last halfword leaves the lower half of the last word 0.
inline std::vector<std::uint32_t> referenceMapWords(const std::vector<std::int16_t>& offsets) {
  std::vector<std::uint16_t> halfwords(offsets.begin(), offsets.end());
  halfwords.push_back(static_cast<std::uint16_t>(-2 * static_cast<int>(offsets.size())));
  std::vector<std::uint32_t> words;
  for (std::size_t i = 0; i < halfwords.size(); i += 2) {
    std::uint32_t lower = i + 1 < halfwords.size() ? halfwords[i + 1] : 0;
    words.push_back(static_cast<std::uint32_t>(halfwords[i]) << 16 | lower);
  }
  return words;
}

}  // namespace brevanic::kernel
