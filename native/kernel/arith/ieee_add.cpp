// IEEE addition in integer arithmetic, round to nearest even, with subnormals. The
// support library's double addition on ARM rounds some differences one unit wrong (operands
// of opposite signs 33 or 34 places apart whose difference falls below a power of two), so
// sums are computed here for both widths.
#include "kernel/arith/ieee_add.h"

#include "kernel/arith/nan_result.h"

namespace brevanic::arith {

namespace {

// Aligned to 1 KB, more than either width's code (about 850 and 570 bytes), so that neither
// straddles a 4 KB page: qemu-arm does not chain a translated block across a page, and a
// sum that did ran the float kernel about 13 % slower (docs/build.md). Free on hardware.
template <typename Bits, int kFractionBits>
__attribute__((aligned(1024))) Bits add(Bits a, Bits b, Bits defaultNaN,
                                        Bits (*nanResult)(Bits, Bits)) {
  constexpr int kWidth = sizeof(Bits) * 8;
  constexpr Bits kSign = Bits{1} << (kWidth - 1);
  constexpr Bits kHidden = Bits{1} << kFractionBits;
  constexpr Bits kInfinity = (~kSign >> kFractionBits) << kFractionBits;
  constexpr int kMaxExponent = static_cast<int>(kInfinity >> kFractionBits);
  constexpr int kGuardBits = 3;  // guard, round and sticky

  Bits ma = a & ~kSign;
  Bits mb = b & ~kSign;
  if (ma > kInfinity || mb > kInfinity) {
    return nanResult(a, b);
  }
  if (ma == kInfinity) {
    return mb == kInfinity && ((a ^ b) & kSign) != 0 ? defaultNaN : a;
  }
  if (mb == kInfinity) {
    return b;
  }
  if (ma < mb) {
    const Bits t = a;
    a = b;
    b = t;
    ma = a & ~kSign;
    mb = b & ~kSign;
  }
  if (mb == 0) {
    return ma == 0 ? (a & b) : a;  // -0 only when both zeros are negative
  }

  // a now has the larger magnitude; its sign is the result's.
  int exponent = static_cast<int>(ma >> kFractionBits);
  const int exponentB = static_cast<int>(mb >> kFractionBits);
  Bits x = ma & (kHidden - 1);
  Bits y = mb & (kHidden - 1);
  x = exponent != 0 ? x | kHidden : x;
  y = exponentB != 0 ? y | kHidden : y;
  exponent = exponent != 0 ? exponent : 1;
  x <<= kGuardBits;
  y <<= kGuardBits;
  const int distance = exponent - (exponentB != 0 ? exponentB : 1);
  if (distance >= kFractionBits + kGuardBits + 1) {
    y = 1;  // only the sticky bit remains
  } else if (distance > 0) {
    const Bits lost = y & ((Bits{1} << distance) - 1);
    y = (y >> distance) | (lost != 0 ? 1 : 0);
  }

  Bits sum;
  if (((a ^ b) & kSign) == 0) {
    sum = x + y;
    if (sum >= (kHidden << (kGuardBits + 1))) {
      sum = (sum >> 1) | (sum & 1);
      ++exponent;
    }
  } else {
    sum = x - y;
    if (sum == 0) {
      return 0;  // exact cancellation gives +0
    }
    // With a distance of 2 or more at most one place is lost; with less, no bit was shifted
    // out, so moving the sticky bit along is exact either way.
    while (sum < (kHidden << kGuardBits) && exponent > 1) {
      sum <<= 1;
      --exponent;
    }
  }

  const Bits guard = sum & ((Bits{1} << kGuardBits) - 1);
  sum >>= kGuardBits;
  const Bits half = Bits{1} << (kGuardBits - 1);
  if (guard > half || (guard == half && (sum & 1) != 0)) {
    ++sum;
    if (sum == (kHidden << 1)) {
      sum >>= 1;
      ++exponent;
    }
  }
  if (exponent >= kMaxExponent) {
    return (a & kSign) | kInfinity;
  }
  // A subnormal result (exponent 1 without the hidden bit) is stored with exponent field 0.
  const Bits magnitude =
      sum >= kHidden ? (static_cast<Bits>(exponent) << kFractionBits) | (sum - kHidden) : sum;
  return (a & kSign) | magnitude;
}

}  // namespace

uint32_t addFloatBits(uint32_t a, uint32_t b) {
  return add<uint32_t, 23>(a, b, kFloatDefaultNaN, floatNaNResult);
}

uint64_t addDoubleBits(uint64_t a, uint64_t b) {
  return add<uint64_t, 52>(a, b, kDoubleDefaultNaN, doubleNaNResult);
}

}  // namespace brevanic::arith
