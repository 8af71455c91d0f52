// Edge values of Java's arithmetic and the NaN forms the runtime promises, on the C++
// routines (the entry test runs the same routines through the ARM entry points).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "kernel/arith/conversion.h"
#include "kernel/arith/floating.h"
#include "kernel/arith/integer.h"
#include "kernel/arith/long_integer.h"

namespace brevanic::arith {
namespace {

uint32_t F(float v) { return std::bit_cast<uint32_t>(v); }
uint64_t D(double v) { return std::bit_cast<uint64_t>(v); }

constexpr uint32_t kFloatInf = 0x7f800000;
constexpr uint64_t kDoubleInf = 0x7ff0000000000000;
constexpr uint64_t kMinSubnormal = 1;
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kLongMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();

TEST(ArithEdges, ConversionsToIntegersTruncateAndSaturate) {
  EXPECT_EQ(doubleToInt(D(3.9e9)), kIntMax);
  EXPECT_EQ(doubleToInt(D(-3.9e9)), kIntMin);
  EXPECT_EQ(doubleToInt(D(-0.5)), 0);
  EXPECT_EQ(doubleToInt(D(-2147483648.0)), kIntMin);
  EXPECT_EQ(doubleToInt(D(2147483646.99)), 2147483646);
  EXPECT_EQ(doubleToLong(D(-9.3e18)), kLongMin);
  EXPECT_EQ(doubleToLong(D(9.3e18)), kLongMax);
  EXPECT_EQ(doubleToLong(0x7ff8000000000000), 0);
  EXPECT_EQ(doubleToLong(0xfff0000000000001), 0);
  EXPECT_EQ(doubleToInt(kDoubleInf), kIntMax);
  EXPECT_EQ(floatToInt(0xffc00000), 0);
  EXPECT_EQ(floatToInt(F(-1.5f)), -1);
  EXPECT_EQ(floatToInt(0xff800000), kIntMin);
  EXPECT_EQ(floatToLong(F(2147483648.0f)), 2147483648LL);
  EXPECT_EQ(floatToLong(F(-0x1p63f)), kLongMin);
  EXPECT_EQ(floatToLong(F(0x1p63f)), kLongMax);
}

TEST(ArithEdges, DivisionByZeroAndSignedZeros) {
  EXPECT_EQ(doubleDivide(D(1.0), D(0.0)), kDoubleInf);
  EXPECT_EQ(doubleDivide(D(1.0), D(-0.0)), kDoubleInf | (1ull << 63));
  EXPECT_EQ(doubleDivide(D(0.0), D(0.0)), 0x7ff8000000000000u);
  EXPECT_EQ(floatDivide(F(0.0f), F(0.0f)), 0x7fc00000u);
  EXPECT_EQ(doubleCompareG(D(-0.0), D(0.0)), 0);
  EXPECT_EQ(doubleCompareL(D(0.0), D(-0.0)), 0);
  EXPECT_EQ(floatCompareG(F(-0.0f), F(0.0f)), 0);
  EXPECT_EQ(floatCompareL(F(0.0f), F(-0.0f)), 0);
  EXPECT_EQ(floatSubtract(F(0.0f), F(0.0f)), F(0.0f));
  EXPECT_EQ(floatAdd(F(-0.0f), F(-0.0f)), F(-0.0f));
}

TEST(ArithEdges, RemainderTakesTheDividendsSign) {
  EXPECT_EQ(doubleRemainder(D(5.5), D(-2.0)), D(1.5));
  EXPECT_EQ(doubleRemainder(D(-5.5), D(2.0)), D(-1.5));
  EXPECT_EQ(floatRemainder(F(5.5f), F(-2.0f)), F(1.5f));
  EXPECT_EQ(doubleRemainder(D(-4.0), D(2.0)), D(-0.0));
  EXPECT_EQ(doubleRemainder(D(3.0), kDoubleInf), D(3.0));
  EXPECT_EQ(doubleRemainder(D(-0.0), D(7.0)), D(-0.0));
  // Huge exponent difference: 1e308 % 3 is exact (2.0 for this pair).
  EXPECT_EQ(doubleRemainder(D(1e308), D(3.0)), D(2.0));
  // Subnormal divisor and result.
  EXPECT_EQ(doubleRemainder(D(1.0), 3 * kMinSubnormal), kMinSubnormal);
}

TEST(ArithEdges, RoundingToNearestEven) {
  EXPECT_EQ(doubleToFloat(D(1.0 + 0x1p-24)), F(1.0f));
  EXPECT_EQ(doubleToFloat(D(1.0 + 3 * 0x1p-24)), F(1.0f + 0x1p-22f));
  EXPECT_EQ(doubleToFloat(D(1e39)), kFloatInf);
  EXPECT_EQ(doubleToFloat(D(-1e-50)), F(-0.0f));
  EXPECT_EQ(doubleToFloat(D(0x1p-150)), 0u);                  // tie with 0: even
  EXPECT_EQ(doubleToFloat(D(0x1.8p-149)), 2u);                // tie between 1 and 2: even
  EXPECT_EQ(doubleMultiply(kMinSubnormal, D(0.5)), 0u);
  EXPECT_EQ(doubleMultiply(kMinSubnormal, D(1.5)), 2 * kMinSubnormal);
  EXPECT_EQ(longToFloat((1LL << 24) + 1), F(16777216.0f));
  EXPECT_EQ(longToFloat((1LL << 24) + 3), F(16777220.0f));
  // 2^62 + 2^38 + 1 lies just above a tie: a double rounding through double would give 2^62.
  EXPECT_EQ(longToFloat((1LL << 62) + (1LL << 38) + 1), F(0x1.000002p62f));
  EXPECT_EQ(longToDouble(kLongMax), D(0x1p63));
  EXPECT_EQ(intToFloat(kIntMax), F(0x1p31f));
}

TEST(ArithEdges, LongShiftsMaskTheirCount) {
  EXPECT_EQ(longShiftLeft(1, 64), 1);
  EXPECT_EQ(longShiftRight(-8, 65), -4);
  EXPECT_EQ(longShiftRightUnsigned(-1, 63), 1);
  EXPECT_EQ(longShiftLeft(1, -1), kLongMin);
  EXPECT_EQ(longShiftRightUnsigned(kLongMin, 32), 0x80000000LL);
}

TEST(ArithEdges, MinimumDividedByMinusOne) {
  EXPECT_EQ(intDivide(kIntMin, -1), kIntMin);
  EXPECT_EQ(intRemainder(kIntMin, -1), 0);
  EXPECT_EQ(longDivide(kLongMin, -1), kLongMin);
  EXPECT_EQ(longRemainder(kLongMin, -1), 0);
  EXPECT_EQ(intDivide(-7, 2), -3);
  EXPECT_EQ(intRemainder(-7, 2), -1);
  EXPECT_EQ(longRemainder(7, -2), 1);
}

TEST(ArithEdges, InvalidOperationsGiveTheDefaultNaN) {
  const uint32_t fnan = 0x7fc00000;
  const uint64_t dnan = 0x7ff8000000000000;
  EXPECT_EQ(floatSubtract(kFloatInf, kFloatInf), fnan);
  EXPECT_EQ(floatMultiply(F(-0.0f), kFloatInf), fnan);
  EXPECT_EQ(floatDivide(kFloatInf | 0x80000000, kFloatInf), fnan);
  EXPECT_EQ(floatRemainder(kFloatInf, F(1.0f)), fnan);
  EXPECT_EQ(floatRemainder(F(1.0f), F(-0.0f)), fnan);
  EXPECT_EQ(doubleAdd(kDoubleInf, kDoubleInf | (1ull << 63)), dnan);
  EXPECT_EQ(doubleMultiply(kDoubleInf, D(0.0)), dnan);
  EXPECT_EQ(doubleDivide(kDoubleInf, kDoubleInf), dnan);
  EXPECT_EQ(doubleRemainder(kDoubleInf | (1ull << 63), D(2.0)), dnan);
  EXPECT_EQ(doubleRemainder(D(2.0), D(0.0)), dnan);
}

TEST(ArithEdges, NaNOperandsAndConversionsOfNaN) {
  const uint32_t signalling = 0xff800001;
  EXPECT_EQ(floatAdd(signalling, F(1.0f)), 0xffc00001u);
  EXPECT_EQ(floatAdd(F(1.0f), 0x7fc00005), 0x7fc00005u);
  EXPECT_EQ(floatSubtract(F(1.0f), 0x7fc00005), 0xffc00005u);
  EXPECT_EQ(floatMultiply(0x7f800002, 0xffc00003), 0x7fc00002u);
  EXPECT_EQ(doubleDivide(D(1.0), 0xfff0000000000007), 0xfff8000000000007u);
  EXPECT_EQ(doubleRemainder(D(1.0), 0x7ff0000000000001), 0x7ff8000000000001u);
  EXPECT_EQ(floatNegate(0x7f800001), 0xff800001u);
  EXPECT_EQ(doubleNegate(0xfff8000000000000), 0x7ff8000000000000u);
  EXPECT_EQ(floatToDouble(0xff800001), 0xfff8000000000000u);
  EXPECT_EQ(floatToDouble(0x7fffffff), 0x7ff8000000000000u);
  EXPECT_EQ(doubleToFloat(0xfff0000000000001), 0xffc00000u);
  EXPECT_EQ(doubleToFloat(0x7ff0000000000100), 0x7fc00000u);
  EXPECT_EQ(floatCompareG(0x7fc00000, F(1.0f)), 1);
  EXPECT_EQ(floatCompareL(F(1.0f), 0x7fc00000), -1);
  EXPECT_EQ(doubleCompareG(0xfff8000000000000, 0xfff8000000000000), 1);
  EXPECT_EQ(doubleCompareL(0x7ff8000000000000, D(1.0)), -1);
}

TEST(ArithEdges, MantissaHelpers) {
  EXPECT_EQ(mantissaDivide(1, 1), 1ull << 63);
  EXPECT_EQ(mantissaDivide(1, 3), (((1ull << 63) / 3) | 1));  // inexact: sticky
  EXPECT_EQ(mantissaDivide(3, 2), 3ull << 62);                // exact: no sticky
  EXPECT_EQ(mantissaDivide(~0ull, 1ull << 63), ~0ull);      // top of the range, exact
  EXPECT_EQ(mantissaSquareRoot(0), 0u);
  EXPECT_EQ(mantissaSquareRoot(1ull << 62), 1ull << 63);
  EXPECT_EQ(mantissaSquareRoot(~0ull), ~0ull);
  EXPECT_EQ(mantissaSquareRoot(2), 0x16A09E667ull);  // floor(sqrt(2) * 2^32)
  EXPECT_EQ(highestSetBit(0), -1);
  EXPECT_EQ(highestSetBit(1), 0);
  EXPECT_EQ(highestSetBit(0x80000000u), 31);
  EXPECT_EQ(divideStep(2, 5, 3), 0xAAAAAAACu);  // (2 * 2^32 + 5) / 3
  EXPECT_EQ(unsignedMultiplyLong(0xffffffffu, 0xffffffffu), 0xfffffffe00000001ull);
  EXPECT_EQ(unsignedLongDivide(~0ull, 10, true), 5u);
}

}  // namespace
}  // namespace brevanic::arith
