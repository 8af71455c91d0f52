// IEEE 754 arithmetic with Java's semantics on raw bits: a float is its 32 bits, a double
// its 64 bits. Round to nearest even, gradual underflow, no flush to zero.
//
// NaN results: an invalid operation (infinity minus infinity, zero times infinity, zero by
// zero, infinity by infinity, remainder of an infinity or by zero) gives the default quiet
// NaN 0x7fc00000 / 0x7ff8000000000000. An operation with a NaN operand gives the first NaN
// operand, quieted (for a subtraction the second operand is taken after its sign flip).
#pragma once

#include <cstdint>

namespace brevanic::arith {

uint32_t floatAdd(uint32_t a, uint32_t b);
// Flips the sign of b and adds.
uint32_t floatSubtract(uint32_t a, uint32_t b);
uint32_t floatMultiply(uint32_t a, uint32_t b);
uint32_t floatDivide(uint32_t a, uint32_t b);
// Java %: remainder of the truncated quotient, exact, with the sign of the dividend.
uint32_t floatRemainder(uint32_t a, uint32_t b);
// Flips the sign bit only; a NaN keeps its payload.
uint32_t floatNegate(uint32_t a);

// There is no double subtraction: compiled code flips the sign of the second operand's
// high word and calls doubleAdd.
uint64_t doubleAdd(uint64_t a, uint64_t b);
uint64_t doubleMultiply(uint64_t a, uint64_t b);
uint64_t doubleDivide(uint64_t a, uint64_t b);
uint64_t doubleRemainder(uint64_t a, uint64_t b);
uint64_t doubleNegate(uint64_t a);

// -1, 0 or 1; +0 and -0 are equal. With a NaN operand the G forms answer 1 and the L
// forms -1 (fcmpg/dcmpg and fcmpl/dcmpl).
int32_t floatCompareG(uint32_t a, uint32_t b);
int32_t floatCompareL(uint32_t a, uint32_t b);
int32_t doubleCompareG(uint64_t a, uint64_t b);
int32_t doubleCompareL(uint64_t a, uint64_t b);

}  // namespace brevanic::arith
