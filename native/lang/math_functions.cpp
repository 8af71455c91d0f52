#include "lang/math_functions.h"

#include "kernel/arith/conversion.h"
#include "kernel/arith/floating.h"
#include "kernel/arith/ieee_bits.h"
#include "kernel/arith/integer.h"

namespace brevanic::lang {

namespace {

namespace arith = brevanic::arith;

// 1.0E16: every double at least this large is an integer.
constexpr std::uint64_t kIntegralMagnitude = 0x4341c37937e08000ull;
constexpr std::uint64_t kPositiveInfinity = arith::kDoubleExponentMask;

}  // namespace

std::uint64_t doubleFloor(std::uint64_t x) {
  const std::uint64_t magnitude = x & ~arith::kDoubleSign;
  if (magnitude >= kIntegralMagnitude || magnitude == 0) return x;  // NaN included
  std::int64_t integer = arith::doubleToLong(x);
  if (arith::doubleCompareG(arith::longToDouble(integer), x) > 0) --integer;
  return arith::longToDouble(integer);
}

std::uint64_t doubleCeil(std::uint64_t x) {
  return doubleFloor(x ^ arith::kDoubleSign) ^ arith::kDoubleSign;
}

std::uint64_t doubleSquareRoot(std::uint64_t x) {
  if (x == kPositiveInfinity || x == 0 || x == arith::kDoubleSign ||
      (arith::doubleIsNaN(x) && (x & arith::kDoubleSign) == 0)) {
    return x;
  }
  if ((x & arith::kDoubleSign) != 0) return arith::kDoubleDefaultNaN;

  // x = significand * 2^exponent with the significand in [2^52, 2^53), then with an even
  // exponent and the significand in [2^52, 2^54).
  const int field = static_cast<int>(x >> 52);
  std::uint64_t significand = x & arith::kDoubleFractionMask;
  int exponent = field - 1075;
  if (field == 0) {
    exponent = -1074;
    while (significand < std::uint64_t{1} << 52) {
      significand <<= 1;
      --exponent;
    }
  } else {
    significand |= std::uint64_t{1} << 52;
  }
  if ((exponent & 1) != 0) {
    significand <<= 1;
    --exponent;
  }
  // The root of the 0.64 fraction significand * 2^10 / 2^64, cut to 55 bits: 53 and two
  // guard bits. An exact root never ends in binary 10 there, so adding 2 and dropping the
  // guard bits rounds to nearest.
  const std::uint64_t root = arith::mantissaSquareRoot(significand << 10) >> 9;
  std::uint64_t rounded = (root + 2) >> 2;
  int resultExponent = (exponent - 10) / 2 - 21;
  if (rounded == std::uint64_t{1} << 53) {
    rounded >>= 1;
    ++resultExponent;
  }
  return (static_cast<std::uint64_t>(resultExponent + 1075) << 52) |
         (rounded & arith::kDoubleFractionMask);
}

}  // namespace brevanic::lang
