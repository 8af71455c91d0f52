// Java's % on floats and doubles: the remainder of the truncated quotient is always exactly
// representable, so it is computed exactly on the integer significands, never by division.
#include "kernel/arith/floating.h"
#include "kernel/arith/ieee_bits.h"
#include "kernel/arith/nan_result.h"

namespace brevanic::arith {

namespace {

// A finite non-zero magnitude as significand × 2^(exponent - bias - fraction bits), where
// subnormals take the exponent 1 and no hidden bit.
template <typename Bits>
struct Unpacked {
  Bits significand;
  int exponent;
};

template <typename Bits, int kFractionBits>
Unpacked<Bits> unpack(Bits magnitude) {
  const int exponent = static_cast<int>(magnitude >> kFractionBits);
  const Bits fraction = magnitude & ((Bits{1} << kFractionBits) - 1);
  if (exponent == 0) {
    return {fraction, 1};
  }
  return {fraction | (Bits{1} << kFractionBits), exponent};
}

// Packs significand × 2^(exponent - bias - fraction bits) for a significand below the
// hidden bit's double, normalising as far as the exponent allows (exact, no rounding).
template <typename Bits, int kFractionBits>
Bits pack(Bits significand, int exponent) {
  const Bits hidden = Bits{1} << kFractionBits;
  if (significand == 0) {
    return 0;
  }
  while (significand < hidden && exponent > 1) {
    significand <<= 1;
    --exponent;
  }
  if (significand < hidden) {
    return significand;
  }
  return (static_cast<Bits>(exponent) << kFractionBits) | (significand - hidden);
}

// (significand × 2^shift) mod divisor, shifting at most maxStep bits at a time so the
// partial value stays within 64 bits.
uint64_t scaledModulo(uint64_t significand, int shift, uint64_t divisor, int maxStep) {
  uint64_t r = significand % divisor;
  while (shift > 0) {
    const int step = shift < maxStep ? shift : maxStep;
    r = (r << step) % divisor;
    shift -= step;
  }
  return r;
}

// a % b for one width: NaN and infinity cases first, then the exact integer remainder.
template <typename Bits, int kFractionBits>
Bits remainder(Bits a, Bits b, Bits infinity, Bits (*nanResult)(Bits, Bits)) {
  constexpr Bits kSign = Bits{1} << (sizeof(Bits) * 8 - 1);
  // The scaled partial remainder stays below 2^64: significands have kFractionBits + 1 bits.
  constexpr int kMaxStep = 63 - kFractionBits;
  const Bits ma = a & ~kSign;
  const Bits mb = b & ~kSign;
  if (ma >= infinity || mb > infinity || mb == 0) {
    return nanResult(a, b);
  }
  if (mb == infinity || ma < mb) {
    return a;
  }
  const auto x = unpack<Bits, kFractionBits>(ma);
  const auto y = unpack<Bits, kFractionBits>(mb);
  const uint64_t r = scaledModulo(x.significand, x.exponent - y.exponent, y.significand, kMaxStep);
  return (a & kSign) | pack<Bits, kFractionBits>(static_cast<Bits>(r), y.exponent);
}

}  // namespace

uint32_t floatRemainder(uint32_t a, uint32_t b) {
  return remainder<uint32_t, 23>(a, b, kFloatExponentMask, floatNaNResult);
}

uint64_t doubleRemainder(uint64_t a, uint64_t b) {
  return remainder<uint64_t, 52>(a, b, kDoubleExponentMask, doubleNaNResult);
}

}  // namespace brevanic::arith
