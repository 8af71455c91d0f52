#include "kernel/arith/integer.h"

#include <bit>

namespace brevanic::arith {

int32_t intDivide(int32_t dividend, int32_t divisor) {
  if (divisor == -1) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(dividend));
  }
  return dividend / divisor;
}

int32_t intRemainder(int32_t dividend, int32_t divisor) {
  if (divisor == -1) {
    return 0;
  }
  return dividend % divisor;
}

uint32_t unsignedDivide(uint32_t dividend, uint32_t divisor) { return dividend / divisor; }

uint32_t divideStep(uint32_t high, uint32_t low, uint32_t divisor) {
  return static_cast<uint32_t>(((static_cast<uint64_t>(high) << 32) | low) / divisor);
}

uint64_t unsignedMultiplyLong(uint32_t a, uint32_t b) { return static_cast<uint64_t>(a) * b; }

int32_t highestSetBit(uint32_t value) { return 31 - std::countl_zero(value); }

uint64_t mantissaDivide(uint64_t a, uint64_t b) {
  // Restoring division producing one integer bit and 63 fraction bits. The partial
  // remainder stays below b, so doubling it needs one carry bit beyond 64.
  uint64_t quotient = 0;
  uint64_t remainder = a;
  if (remainder >= b) {
    remainder -= b;
    quotient = 1;
  }
  for (int i = 0; i < 63; ++i) {
    const bool carry = (remainder >> 63) != 0;
    remainder <<= 1;
    quotient <<= 1;
    if (carry || remainder >= b) {
      remainder -= b;
      quotient |= 1;
    }
  }
  return quotient | (remainder != 0 ? 1 : 0);
}

namespace {

// Unsigned 128-bit value as two words, just enough for the square root's remainder.
struct Wide {
  uint64_t high;
  uint64_t low;
};

bool notBelow(const Wide& a, const Wide& b) {
  return a.high != b.high ? a.high > b.high : a.low >= b.low;
}

Wide minus(const Wide& a, const Wide& b) {
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

}  // namespace

// On 512 bytes, more than its code (about 320), so that its loop never straddles a 4 KB page:
// qemu-arm does not chain a translated block across one, and where the runtime's code lands
// moves with every change of the class image before it (docs/build.md).
__attribute__((aligned(512))) uint64_t mantissaSquareRoot(uint64_t m) {
  // Digit-by-digit root of the 128-bit radicand m:0, two radicand bits per result bit. The
  // remainder stays at most twice the root, so it fits in 66 bits.
  uint64_t root = 0;
  Wide remainder{0, 0};
  for (int i = 0; i < 64; ++i) {
    const uint64_t pair = i < 32 ? (m >> (62 - 2 * i)) & 3 : 0;
    remainder = {(remainder.high << 2) | (remainder.low >> 62), (remainder.low << 2) | pair};
    const Wide trial{root >> 62, (root << 2) | 1};
    root <<= 1;
    if (notBelow(remainder, trial)) {
      remainder = minus(remainder, trial);
      root |= 1;
    }
  }
  return root;
}

}  // namespace brevanic::arith
