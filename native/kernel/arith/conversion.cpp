// Conversions from integers and between the two widths use the toolchain's correctly
// rounded IEEE conversions (the compiler's soft-float library on ARM) and only settle the
// NaN forms; conversions to integers are done on the bits, since C leaves NaN and
// out-of-range values undefined where Java defines them.
#include "kernel/arith/conversion.h"

#include <limits>
#include <type_traits>

#include "kernel/arith/ieee_bits.h"

namespace brevanic::arith {

namespace {

// Truncates significand × 2^(exponent - bias - fraction bits) toward zero into an integer
// type of kWidth bits, with Java's NaN and saturation rules.
template <typename Int, typename Bits, int kFractionBits, int kBias>
Int truncate(Bits value) {
  using UInt = std::make_unsigned_t<Int>;
  constexpr int kWidth = std::numeric_limits<UInt>::digits;
  constexpr Bits kSign = Bits{1} << (sizeof(Bits) * 8 - 1);
  constexpr Bits kHidden = Bits{1} << kFractionBits;
  constexpr int kMaxExponent = static_cast<int>((~kSign) >> kFractionBits);
  const bool negative = (value & kSign) != 0;
  const int exponent = static_cast<int>((value & ~kSign) >> kFractionBits);
  if (exponent < kBias) {
    return 0;  // |value| < 1, zeros and subnormals included
  }
  if (exponent >= kBias + kWidth - 1) {
    if (exponent == kMaxExponent && (value & (kHidden - 1)) != 0) {
      return 0;  // NaN
    }
    return negative ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
  }
  const Bits significand = (value & (kHidden - 1)) | kHidden;
  const int shift = exponent - kBias - kFractionBits;
  const UInt magnitude = shift >= 0 ? static_cast<UInt>(significand) << shift
                                    : static_cast<UInt>(significand >> -shift);
  return static_cast<Int>(negative ? UInt{0} - magnitude : magnitude);
}

}  // namespace

uint32_t intToFloat(int32_t value) { return floatBits(static_cast<float>(value)); }
uint64_t intToDouble(int32_t value) { return doubleBits(static_cast<double>(value)); }
uint32_t longToFloat(int64_t value) { return floatBits(static_cast<float>(value)); }
uint64_t longToDouble(int64_t value) { return doubleBits(static_cast<double>(value)); }

uint64_t floatToDouble(uint32_t value) {
  if (floatIsNaN(value)) {
    return (static_cast<uint64_t>(value & kFloatSign) << 32) | kDoubleDefaultNaN;
  }
  return doubleBits(static_cast<double>(floatValue(value)));
}

uint32_t doubleToFloat(uint64_t value) {
  if (doubleIsNaN(value)) {
    return static_cast<uint32_t>((value & kDoubleSign) >> 32) | kFloatDefaultNaN;
  }
  return floatBits(static_cast<float>(doubleValue(value)));
}

int32_t floatToInt(uint32_t value) { return truncate<int32_t, uint32_t, 23, 127>(value); }
int64_t floatToLong(uint32_t value) { return truncate<int64_t, uint32_t, 23, 127>(value); }
int32_t doubleToInt(uint64_t value) { return truncate<int32_t, uint64_t, 52, 1023>(value); }
int64_t doubleToLong(uint64_t value) { return truncate<int64_t, uint64_t, 52, 1023>(value); }

}  // namespace brevanic::arith
