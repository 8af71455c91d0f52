#include "codemap/reference_mask.h"

#include <cassert>

#include "codemap/code_map_format.h"

namespace brevanic::codemap {

void ReferenceMask::setBit(uint32_t bit) {
  uint32_t word = bit / kMaskWordBits;
  if (word >= words_.size()) words_.resize(word + 1, 0);
  words_[word] |= 1u << (bit % kMaskWordBits);
}

void ReferenceMask::setRegister(uint32_t reg) {
  assert(reg >= kFirstRegister && reg < kFirstRegister + kRegisterBits);
  setBit(registerBit(reg));
}

void ReferenceMask::setStackWord(uint32_t n) { setBit(stackWordBit(n)); }

bool ReferenceMask::test(uint32_t bit) const {
  uint32_t word = bit / kMaskWordBits;
  return word < words_.size() && (words_[word] >> (bit % kMaskWordBits) & 1);
}

}  // namespace brevanic::codemap
