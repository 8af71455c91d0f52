// Java's primitive conversions on raw bits (a float is its 32 bits, a double its 64 bits).
#pragma once

#include <cstdint>

namespace brevanic::arith {

// Exact where representable, else rounded to nearest even.
uint32_t intToFloat(int32_t value);
uint64_t intToDouble(int32_t value);
uint32_t longToFloat(int64_t value);
uint64_t longToDouble(int64_t value);

// Exact; a NaN becomes the default quiet double NaN with the same sign.
uint64_t floatToDouble(uint32_t value);
// Rounded to nearest even: too large gives infinity, below the float range a signed zero;
// a NaN becomes the default quiet float NaN with the same sign.
uint32_t doubleToFloat(uint64_t value);

// Truncation toward zero; NaN gives 0; values beyond the range saturate at the type's
// minimum or maximum.
int32_t floatToInt(uint32_t value);
int64_t floatToLong(uint32_t value);
int32_t doubleToInt(uint64_t value);
int64_t doubleToLong(uint64_t value);

}  // namespace brevanic::arith
