// 32-bit integer routines and the mantissa helpers built on them. Division routines take a
// non-zero divisor: the divide-by-zero trap is raised by the entry stubs compiled code calls,
// before any of these runs.
#pragma once

#include <cstdint>

namespace brevanic::arith {

// Java idiv: quotient truncated toward zero; the int minimum divided by -1 is the minimum.
int32_t intDivide(int32_t dividend, int32_t divisor);
// Java irem: remainder with the sign of the dividend; anything remainder -1 is 0.
int32_t intRemainder(int32_t dividend, int32_t divisor);

uint32_t unsignedDivide(uint32_t dividend, uint32_t divisor);
// (high:low) / divisor for high < divisor, so the quotient fits in 32 bits.
uint32_t divideStep(uint32_t high, uint32_t low, uint32_t divisor);
uint64_t unsignedMultiplyLong(uint32_t a, uint32_t b);

// Index of the highest set bit, 31 down to 0; -1 for 0.
int32_t highestSetBit(uint32_t value);

// Fixed-point quotient of two mantissas: floor(a * 2^63 / b) in 1.63 form, with bit 0 also
// set when the division leaves a remainder (sticky). Requires 0 < b and a < 2 * b.
uint64_t mantissaDivide(uint64_t a, uint64_t b);

// Square root of the 0.64 fixed-point fraction m / 2^64, as a 0.64 fraction:
// floor(sqrt(m * 2^64)), computed bit by bit.
uint64_t mantissaSquareRoot(uint64_t m);

}  // namespace brevanic::arith
