// 64-bit integer routines with Java's semantics: two's-complement wrapping, shift counts
// taken modulo 64. Division routines take a non-zero divisor (the entry stubs trap on zero).
#pragma once

#include <cstdint>

namespace brevanic::arith {

int64_t longAdd(int64_t a, int64_t b);
int64_t longSubtract(int64_t a, int64_t b);
int64_t longMultiply(int64_t a, int64_t b);
int64_t longNegate(int64_t a);
int64_t longAnd(int64_t a, int64_t b);
int64_t longOr(int64_t a, int64_t b);
int64_t longXor(int64_t a, int64_t b);

int64_t longShiftLeft(int64_t value, int32_t count);
int64_t longShiftRight(int64_t value, int32_t count);
int64_t longShiftRightUnsigned(int64_t value, int32_t count);

// -1, 0 or 1, signed.
int32_t longCompare(int64_t a, int64_t b);

// Quotient truncated toward zero; the long minimum divided by -1 is the minimum.
int64_t longDivide(int64_t dividend, int64_t divisor);
// Remainder with the sign of the dividend.
int64_t longRemainder(int64_t dividend, int64_t divisor);
// The unsigned core of both: the quotient, or the remainder when asked for.
uint64_t unsignedLongDivide(uint64_t dividend, uint64_t divisor, bool wantRemainder);

}  // namespace brevanic::arith
