// Correctly rounded IEEE addition on raw bits, shared by the float and double routines.
#pragma once

#include <cstdint>

namespace brevanic::arith {

uint32_t addFloatBits(uint32_t a, uint32_t b);
uint64_t addDoubleBits(uint64_t a, uint64_t b);

}  // namespace brevanic::arith
