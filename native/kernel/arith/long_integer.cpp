/*
 * Wrapping 64-bit arithmetic, done on unsigned values because signed overflow is undefined in C++.
 * Signed division and remainder both reduce to unsignedLongDivide on the operands' magnitudes and
 * restore the sign afterwards.
 */
#include "kernel/arith/long_integer.h"

namespace brevanic::arith {

namespace {

uint64_t u(int64_t v) { return static_cast<uint64_t>(v); }
int64_t s(uint64_t v) { return static_cast<int64_t>(v); }
// Negating as unsigned also covers the minimum, whose magnitude 2^63 has no signed form.
uint64_t magnitude(int64_t v) { return v < 0 ? 0 - u(v) : u(v); }

}  // namespace

int64_t longAdd(int64_t a, int64_t b) { return s(u(a) + u(b)); }
int64_t longSubtract(int64_t a, int64_t b) { return s(u(a) - u(b)); }
int64_t longMultiply(int64_t a, int64_t b) { return s(u(a) * u(b)); }
int64_t longNegate(int64_t a) { return s(0 - u(a)); }
int64_t longAnd(int64_t a, int64_t b) { return a & b; }
int64_t longOr(int64_t a, int64_t b) { return a | b; }
int64_t longXor(int64_t a, int64_t b) { return a ^ b; }

int64_t longShiftLeft(int64_t value, int32_t count) { return s(u(value) << (count & 63)); }
int64_t longShiftRight(int64_t value, int32_t count) { return value >> (count & 63); }
int64_t longShiftRightUnsigned(int64_t value, int32_t count) {
  return s(u(value) >> (count & 63));
}

int32_t longCompare(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

uint64_t unsignedLongDivide(uint64_t dividend, uint64_t divisor, bool wantRemainder) {
  return wantRemainder ? dividend % divisor : dividend / divisor;
}

int64_t longDivide(int64_t dividend, int64_t divisor) {
  const uint64_t q = unsignedLongDivide(magnitude(dividend), magnitude(divisor), false);
  // For the minimum by -1, magnitudes 2^63 and 1 give 2^63, the signs agree, and the cast yields
  // the minimum again.
  return (dividend < 0) != (divisor < 0) ? s(0 - q) : s(q);
}

int64_t longRemainder(int64_t dividend, int64_t divisor) {
  const uint64_t r = unsignedLongDivide(magnitude(dividend), magnitude(divisor), true);
  // The divisor's sign plays no part: -7 by 2 leaves 1, returned as -1.
  return dividend < 0 ? s(0 - r) : s(r);
}

}  // namespace brevanic::arith
