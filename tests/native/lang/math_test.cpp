/*
 * Checks floor, ceil, square root, sine, cosine and tangent, which take and return doubles as raw
 * 64-bit patterns, against the C library and fixed tables. Floor, ceil and square root must agree
 * with the library bit for bit, except that a NaN is matched more loosely in the random sweeps;
 * the trigonometric results may be off by one unit in the last place. Each group pairs a sweep
 * over generated arguments with single cases for signed zeros, NaNs and extremes. The generators
 * have fixed seeds, so a failing pattern printed in hex comes up again on the next run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "lang/math_functions.h"
#include "lang/math_trig.h"

namespace {

using brevanic::lang::doubleCeil;
using brevanic::lang::doubleFloor;
using brevanic::lang::doubleSquareRoot;
using brevanic::lang::MathTrig;

std::uint64_t doubleBits(double d) { return std::bit_cast<std::uint64_t>(d); }
double valueOf(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The positive quiet NaN without payload bits, compared exactly where the result of an invalid
// operation is pinned down.
constexpr std::uint64_t kNaN = 0x7ff8000000000000ull;

// Edge values and random bit patterns: every exponent, subnormals, both signs.
std::vector<std::uint64_t> operands(int randomCount) {
  std::vector<std::uint64_t> values = {
      doubleBits(0.0), doubleBits(-0.0), doubleBits(0.5), doubleBits(-0.5), doubleBits(-0.3),
      doubleBits(1.0), doubleBits(-1.0), doubleBits(2.0), doubleBits(4.0), doubleBits(1e16),
      doubleBits(1e16 + 2), doubleBits(-1e16 - 2), doubleBits(9007199254740991.0),
      doubleBits(-9007199254740991.5 / 2), doubleBits(4503599627370495.5),
      doubleBits(-4503599627370495.5), doubleBits(9.223372036854775e18), doubleBits(-9.3e18), 1,
      0x800fffffffffffffull, 0x7fefffffffffffffull, 0xffefffffffffffffull, 0x7ff0000000000000ull,
      0xfff0000000000000ull, 0x7ff8000000000000ull, 0xfff0000000000001ull,
      doubleBits(std::nextafter(1.0, 0.0)), doubleBits(std::nextafter(-1.0, 0.0))};
  std::mt19937_64 random(0x5eed);
  for (int i = 0; i < randomCount; ++i) {
    // Odd rounds keep the raw pattern. Even rounds keep its sign and fraction and draw again for
    // an exponent field of 1000 to 1079, magnitudes from 2^-23 to below 2^57; from 2^52 upwards a
    // double has no fraction left to round.
    const std::uint64_t bits = random();
    // Half of them with exponents near 0, where floor and ceil do their work.
    values.push_back(i % 2 ? bits : (bits & 0x800fffffffffffffull) |
                                        ((1000 + random() % 80) << 52));
  }
  return values;
}

// Plain bit equality tells -0.0 from 0.0, which == on doubles would not. Two NaNs match whatever
// their sign and payload.
bool sameOrBothNaN(std::uint64_t a, std::uint64_t b) {
  return a == b || (std::isnan(valueOf(a)) && std::isnan(valueOf(b)));
}

TEST(MathTest, FloorAndCeilMatchTheLibrary) {
  for (const std::uint64_t x : operands(20000)) {
    ASSERT_TRUE(sameOrBothNaN(doubleBits(std::floor(valueOf(x))), doubleFloor(x))) << std::hex << x;
    ASSERT_TRUE(sameOrBothNaN(doubleBits(std::ceil(valueOf(x))), doubleCeil(x))) << std::hex << x;
  }
  EXPECT_EQ(doubleBits(-0.0), doubleCeil(doubleBits(-0.5)));
  EXPECT_EQ(doubleBits(-1.0), doubleFloor(doubleBits(-0.5)));
  // A NaN must come through with its sign and payload intact, which the loop above cannot notice
  // because it accepts one NaN for another.
  EXPECT_EQ(0xfff8000000000001ull, doubleFloor(0xfff8000000000001ull));
}

TEST(MathTest, SquareRootIsCorrectlyRounded) {
  for (const std::uint64_t x : operands(20000)) {
    const double expected = std::sqrt(valueOf(x));
    // Which NaN comes back is not compared with the library here; the single cases below fix those
    // bits.
    if (std::isnan(expected)) continue;
    ASSERT_EQ(doubleBits(expected), doubleSquareRoot(x)) << std::hex << x;
  }
  // Squares and their neighbours: exact roots and the nearest misses.
  std::mt19937_64 random(0x5a7e);
  for (int i = 0; i < 5000; ++i) {
    // Exponent fields 900 to 1149 put the root between 2^-123 and 2^127, so its square neither
    // overflows nor becomes subnormal.
    const double root = valueOf((random() & 0x000fffffffffffffull) | ((900 + random() % 250) << 52));
    const double square = root * root;
    for (const double x : {square, std::nextafter(square, 0.0), std::nextafter(square, 1e308)}) {
      ASSERT_EQ(doubleBits(std::sqrt(x)), doubleSquareRoot(doubleBits(x))) << x;
    }
  }
  EXPECT_EQ(doubleBits(-0.0), doubleSquareRoot(doubleBits(-0.0)));
  EXPECT_EQ(kNaN, doubleSquareRoot(doubleBits(-1.0)));
  EXPECT_EQ(kNaN, doubleSquareRoot(0xfff0000000000000ull));
  // A NaN with its sign bit set gives the plain NaN, as negative numbers do, while the positive
  // NaN on the next line keeps its payload.
  EXPECT_EQ(kNaN, doubleSquareRoot(0xfff8000000000001ull));
  EXPECT_EQ(0x7ff8000000000001ull, doubleSquareRoot(0x7ff8000000000001ull));
  // Pattern 1 is the smallest subnormal, 2^-1074, whose root 2^-537 is exact.
  EXPECT_EQ(doubleBits(std::ldexp(1.0, -537)), doubleSquareRoot(1));
  EXPECT_EQ(doubleBits(2.0), doubleSquareRoot(doubleBits(4.0)));
}

// Distance of a result from the exact value in units of the result's last place. The
// reference is long double, which on x86-64 carries 11 more bits than a double; where long
// double is double (ARM) it is the C library's own rounded result.
long double ulpError(std::uint64_t result, long double reference) {
  const double r = valueOf(result);
  // The gap from |r| to the next double away from zero. At a power of two this is the wider of the
  // two gaps: for r = 1.0 it is 2^-52, though the double below is only 2^-53 away.
  const long double ulp =
      std::nextafter(std::fabs(r), std::numeric_limits<double>::infinity()) - std::fabs(r);
  return std::fabs(static_cast<long double>(r) - reference) / ulp;
}

void expectWithinOneUlp(std::uint64_t x) {
  const long double lx = valueOf(x);
  EXPECT_LE(ulpError(MathTrig::evaluate(x, MathTrig::kSine), std::sin(lx)), 1.0L)
      << "sin " << std::hex << x;
  EXPECT_LE(ulpError(MathTrig::evaluate(x, MathTrig::kCosine), std::cos(lx)), 1.0L)
      << "cos " << std::hex << x;
  EXPECT_LE(ulpError(MathTrig::evaluate(x, MathTrig::kTangent), std::tan(lx)), 1.0L)
      << "tan " << std::hex << x;
}

TEST(MathTest, TrigonometryWithinOneUlp) {
  std::mt19937_64 random(0x7819);
  // Below pi/4, up to 2^20 and beyond, both signs.
  for (int i = 0; i < 6000; ++i) {
    const std::uint64_t sign = random() & 0x8000000000000000ull;
    const std::uint64_t fraction = random() & 0x000fffffffffffffull;
    // Three ranges taken in turn, 2000 arguments each: 2^-26 up to 1, 1 up to 2^20, and 2^20 up to
    // 2^1000. No field reaches 2047, so every argument is finite.
    const std::uint64_t exponents[] = {997 + random() % 26, 1023 + random() % 20,
                                       1043 + random() % 980};
    expectWithinOneUlp(sign | fraction | (exponents[i % 3] << 52));
  }
  // Next to multiples of pi/2, where the reduction cancels most bits.
  for (int k = 1; k < 3000; k += 7) {
    const double near = k * 1.5707963267948966;
    for (const double x : {near, std::nextafter(near, 0.0), std::nextafter(near, 1e9)}) {
      expectWithinOneUlp(doubleBits(x));
      expectWithinOneUlp(doubleBits(-x));
    }
  }
}

// Arguments next to multiples of pi/2 (5.319372648326541e+255 lies within 2^-61 of one, where
// even C libraries go wrong), the ends of the ranges, pi/4 and 2^-26, with their correctly
// rounded sine, cosine and tangent; a result may be the other neighbour of the exact value.
TEST(MathTest, TrigonometryOfHardArguments) {
  // Each row holds the argument, then its sine, cosine and tangent. The loop casts 0, 1 and 2 to
  // the function, so the columns must keep the order of those enum values.
  const std::uint64_t cases[][4] = {
      {0x7506ac5b262ca1ff, 0x3ff0000000000000, 0xbc214ae72e6ba22f, 0xc3bd9ba9a7975636},
      {0x4480f0cf064dd592, 0xbfeb453ab76bf397, 0x3fe0be2cef01c8f4, 0xbffa0f79c1b6b257},
      {0x7e37e43c8800759c, 0xbfea2c16b010e385, 0xbfe2699022adc4c1, 0x3ff6be411f37ac77},
      {0x3fe921fb54442d18, 0x3fe6a09e667f3bcc, 0x3fe6a09e667f3bcd, 0x3fefffffffffffff},
      {0x3fe921fb54442d19, 0x3fe6a09e667f3bcd, 0x3fe6a09e667f3bcc, 0x3ff0000000000001},
      {0x4002d97c7f3321d2, 0x3fe6a09e667f3bcd, 0xbfe6a09e667f3bcc, 0xbff0000000000001},
      {0x3ff921fb54442d18, 0x3ff0000000000000, 0x3c91a62633145c07, 0x434d02967c31cdb5},
      {0x400921fb54442d18, 0x3ca1a62633145c07, 0xbff0000000000000, 0xbca1a62633145c07},
      {0x4012d97c7f3321d2, 0xbff0000000000000, 0xbcaa79394c9e8a0a, 0x4333570efd768923},
      {0x412fffffcccccccd, 0x3fce07fa13370afb, 0x3fef1b57557c0355, 0x3fcee4ba9a33f247},
      {0x4130000000000000, 0x3fd526ccb2fc8656, 0x3fee33ada92fe2ae, 0x3fd6692e5779206f},
      {0x7fefffffffffffff, 0x3f7452fc98b34e97, 0xbfefffe62ecfab75, 0xbf74530cfe729484},
      {0x3e50000000000000, 0x3e50000000000000, 0x3fefffffffffffff, 0x3e50000000000000},
  };
  for (const auto& c : cases) {
    for (int f = 0; f < 3; ++f) {
      const std::uint64_t result = MathTrig::evaluate(c[0], static_cast<MathTrig::Function>(f));
      // Neighbouring doubles of one sign have consecutive patterns, even across a power of two:
      // 0x3fefffffffffffff and 0x3ff0000000000000 differ by 1. Subtracting the smaller from the
      // larger keeps the unsigned difference from wrapping, and a wrong sign shows as a huge
      // distance.
      EXPECT_LE((result > c[f + 1] ? result - c[f + 1] : c[f + 1] - result), 1u)
          << std::hex << c[0] << " function " << f << ": " << result;
    }
  }
}

TEST(MathTest, TrigonometryEdges) {
  // For x = 1e-9 the cubic term of sine and tangent is below 1e-27, far less than half the spacing
  // of doubles there, so x itself is the rounded result; cosine likewise rounds to 1.
  const std::uint64_t tiny = doubleBits(1e-9);
  EXPECT_EQ(tiny, MathTrig::evaluate(tiny, MathTrig::kSine));
  EXPECT_EQ(tiny, MathTrig::evaluate(tiny, MathTrig::kTangent));
  EXPECT_EQ(doubleBits(1.0), MathTrig::evaluate(tiny, MathTrig::kCosine));
  EXPECT_EQ(doubleBits(-0.0), MathTrig::evaluate(doubleBits(-0.0), MathTrig::kSine));
  EXPECT_EQ(doubleBits(-0.0), MathTrig::evaluate(doubleBits(-0.0), MathTrig::kTangent));
  EXPECT_EQ(doubleBits(1.0), MathTrig::evaluate(doubleBits(-0.0), MathTrig::kCosine));
  EXPECT_EQ(std::uint64_t{1}, MathTrig::evaluate(1, MathTrig::kSine));
  // Infinities and NaNs all give the same plain NaN; unlike the square root, no payload is carried
  // over.
  for (const std::uint64_t x : {0x7ff0000000000000ull, 0xfff0000000000000ull,
                                0x7ff8000000000001ull, 0xfff8000000000000ull}) {
    for (const auto f : {MathTrig::kSine, MathTrig::kCosine, MathTrig::kTangent}) {
      EXPECT_EQ(kNaN, MathTrig::evaluate(x, f)) << std::hex << x << " " << f;
    }
  }
  // The large-argument reduction: sin(1e22) is -0.8522008497671888.
  EXPECT_EQ(doubleBits(-0.8522008497671888), MathTrig::evaluate(doubleBits(1e22), MathTrig::kSine));
}

}  // namespace
