// Bit-level view of IEEE 754 binary32 and binary64 values. A float travels as its 32 bits
// and a double as its 64 bits, so no host floating-point environment ever touches a value
// that only moves through the runtime.
#pragma once

#include <bit>
#include <cstdint>

namespace brevanic::arith {

inline constexpr uint32_t kFloatSign = 0x80000000u;
inline constexpr uint32_t kFloatExponentMask = 0x7f800000u;
inline constexpr uint32_t kFloatFractionMask = 0x007fffffu;
inline constexpr uint32_t kFloatQuietBit = 0x00400000u;
inline constexpr uint32_t kFloatDefaultNaN = 0x7fc00000u;

inline constexpr uint64_t kDoubleSign = 0x8000000000000000ull;
inline constexpr uint64_t kDoubleExponentMask = 0x7ff0000000000000ull;
inline constexpr uint64_t kDoubleFractionMask = 0x000fffffffffffffull;
inline constexpr uint64_t kDoubleQuietBit = 0x0008000000000000ull;
inline constexpr uint64_t kDoubleDefaultNaN = 0x7ff8000000000000ull;

inline constexpr bool floatIsNaN(uint32_t f) { return (f & ~kFloatSign) > kFloatExponentMask; }
inline constexpr bool doubleIsNaN(uint64_t d) { return (d & ~kDoubleSign) > kDoubleExponentMask; }

inline float floatValue(uint32_t bits) { return std::bit_cast<float>(bits); }
inline double doubleValue(uint64_t bits) { return std::bit_cast<double>(bits); }
inline uint32_t floatBits(float f) { return std::bit_cast<uint32_t>(f); }
inline uint64_t doubleBits(double d) { return std::bit_cast<uint64_t>(d); }

}  // namespace brevanic::arith
