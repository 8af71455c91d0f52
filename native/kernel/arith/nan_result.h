// The NaN an arithmetic operation returns (see floating.h): the first NaN operand quieted,
// else the default quiet NaN of an invalid operation.
#pragma once

#include <cstdint>

#include "kernel/arith/ieee_bits.h"

namespace brevanic::arith {

inline uint32_t floatNaNResult(uint32_t a, uint32_t b) {
  if (floatIsNaN(a)) {
    return a | kFloatQuietBit;
  }
  if (floatIsNaN(b)) {
    return b | kFloatQuietBit;
  }
  return kFloatDefaultNaN;
}

inline uint64_t doubleNaNResult(uint64_t a, uint64_t b) {
  if (doubleIsNaN(a)) {
    return a | kDoubleQuietBit;
  }
  if (doubleIsNaN(b)) {
    return b | kDoubleQuietBit;
  }
  return kDoubleDefaultNaN;
}

}  // namespace brevanic::arith
