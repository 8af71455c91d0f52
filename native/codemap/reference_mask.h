// The reference mask of one call site as the compiler builds it: which of r4-r9 and which
// stack words (counted upwards from the stack pointer at the call) hold object references.
// Its words are the 31-bit mask words that a code map stores (bit 31 always clear here).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace brevanic::codemap {

class ReferenceMask {
 public:
  void setBit(uint32_t bit);
  void setRegister(uint32_t reg);        // 4-9
  void setStackWord(uint32_t n);
  bool test(uint32_t bit) const;

  // The mask words up to the highest that holds a bit; empty for a mask without bits.
  std::span<const uint32_t> words() const { return words_; }

 private:
  std::vector<uint32_t> words_;
};

}  // namespace brevanic::codemap
