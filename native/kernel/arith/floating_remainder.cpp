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

}  // namespace

uint32_t floatRemainder(uint32_t a, uint32_t b) {
  const uint32_t sign = a & kFloatSign;
  const uint32_t ma = a & ~kFloatSign;
  const uint32_t mb = b & ~kFloatSign;
  if (ma >= kFloatExponentMask || mb > kFloatExponentMask || mb == 0) {
    return floatNaNResult(a, b);
  }
  if (mb == kFloatExponentMask || ma < mb) {
    return a;
  }
  const auto x = unpack<uint32_t, 23>(ma);
  const auto y = unpack<uint32_t, 23>(mb);
  const uint64_t r = scaledModulo(x.significand, x.exponent - y.exponent, y.significand, 40);
  return sign | pack<uint32_t, 23>(static_cast<uint32_t>(r), y.exponent);
}

uint64_t doubleRemainder(uint64_t a, uint64_t b) {
  const uint64_t sign = a & kDoubleSign;
  const uint64_t ma = a & ~kDoubleSign;
  const uint64_t mb = b & ~kDoubleSign;
  if (ma >= kDoubleExponentMask || mb > kDoubleExponentMask || mb == 0) {
    return doubleNaNResult(a, b);
  }
  if (mb == kDoubleExponentMask || ma < mb) {
    return a;
  }
  const auto x = unpack<uint64_t, 52>(ma);
  const auto y = unpack<uint64_t, 52>(mb);
  const uint64_t r = scaledModulo(x.significand, x.exponent - y.exponent, y.significand, 11);
  return sign | pack<uint64_t, 52>(r, y.exponent);
}

}  // namespace brevanic::arith
