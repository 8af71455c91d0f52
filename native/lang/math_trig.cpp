#include "lang/math_trig.h"

#include <array>

#include "kernel/arith/ieee_bits.h"
#include "kernel/arith/integer.h"

namespace brevanic::lang {

namespace {

namespace arith = brevanic::arith;

// The binary digits of 2/pi, 32 to a word, most significant first, behind 54 zero bits: bit j
// of the table (counting from 0 at the top of word 0) weighs 2^-(j - 53).
constexpr std::array<std::uint32_t, 39> kTwoOverPi = {
    0x00000000, 0x0000028b, 0xe60db939, 0x1054a7f0, 0x9d5f47d4, 0xd377036d, 0x8a5664f1,
    0x0e4107f9, 0x458eaf7a, 0xef1586dc, 0x91b8e909, 0x374b8019, 0x24bba827, 0x464873f8,
    0x77ac72c4, 0xa69cfba2, 0x08d7d4ba, 0xed1213a6, 0x71c09ad1, 0x7df904e6, 0x4758e60d,
    0x4ce7d272, 0x117e2ef7, 0xe4a0ec7f, 0xe25fff78, 0x16603fbc, 0xbc462d68, 0x29b47db4,
    0xd9fb3c9f, 0x2c26dd3d, 0x18fd9a79, 0x7fa8b5d4, 0x9eeb1faf, 0x97c5ecf4, 0x1ce7de29,
    0x4a4ba9af, 0xed7ec47e, 0x35742158, 0x0cc11bf1};

// floor(pi/2 * 2^192), least significant word first.
constexpr std::array<std::uint32_t, 7> kHalfPi192 = {
    0x14cf98e8, 0x52049c11, 0x01b839a2, 0x898cc517, 0x42d18469, 0x921fb544, 0x00000001};

// pi/2 as a 1.63 fraction, rounded.
constexpr std::uint64_t kHalfPi63 = 0xc90fdaa22168c235ull;

// 2/pi as a 0.32 fraction: the quadrant estimate below 2^20.
constexpr std::uint64_t kTwoOverPi32 = 0xa2f9836eull;

// 1/3!, 1/5!, ... 1/17! and 1/2!, 1/4!, ... 1/16! as 0.64 fractions, rounded.
constexpr std::array<std::uint64_t, 8> kSineCoefficients = {
    0x2aaaaaaaaaaaaaabull, 0x0222222222222222ull, 0x000d00d00d00d00dull, 0x00002e3bc74aad8eull,
    0x0000006b99159fd5ull, 0x00000000b092309dull, 0x0000000000d73f9full, 0x000000000000ca96ull};
constexpr std::array<std::uint64_t, 8> kCosineCoefficients = {
    0x8000000000000000ull, 0x0aaaaaaaaaaaaaabull, 0x005b05b05b05b05bull, 0x0001a01a01a01a02ull,
    0x0000049f93edde28ull, 0x00000008f76c77fcull, 0x000000000c9cba54ull, 0x00000000000d73faull};

constexpr int kTinyExponent = -26;
// |x| up to this high word (pi/4 rounded up) needs no reduction.
constexpr std::uint32_t kQuarterPiHigh = 0x3fe921fc;
// From this unbiased exponent on, reduction uses the digits of 2/pi.
constexpr int kLargeExponent = 20;

// A magnitude m * 2^(e - 64); m has bit 63 set, or is 0 for zero.
struct Magnitude {
  std::uint64_t m;
  int e;
};

struct Reduced {
  int quadrant;   // how many times pi/2 was taken away
  bool negative;  // sign of the remainder
  Magnitude y;    // its magnitude, at most about pi/4
};

// floor(a * b / 2^64).
std::uint64_t multiplyHigh(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xffffffffu;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xffffffffu;
  const std::uint64_t bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xffffffffu) + (highLow & 0xffffffffu);
  return aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32);
}

Magnitude normalized(std::uint64_t m, int e) {
  if (m == 0) return {0, 0};
  while ((m >> 63) == 0) {
    m <<= 1;
    --e;
  }
  return {m, e};
}

// Fixed-point numbers of 256 bits for the reduction, least significant word first.
using Wide = std::array<std::uint32_t, 8>;

Wide multiply(std::uint64_t a, const std::uint32_t* words, int count) {
  Wide product{};
  const std::uint32_t factors[2] = {static_cast<std::uint32_t>(a),
                                    static_cast<std::uint32_t>(a >> 32)};
  for (int i = 0; i < 2; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < count; ++j) {
      const std::uint64_t sum =
          arith::unsignedMultiplyLong(factors[i], words[j]) + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    if (i + count < 8) product[i + count] = static_cast<std::uint32_t>(carry);
  }
  return product;
}

Wide shiftedLeft(std::uint64_t value, int shift) {
  Wide wide{};
  const int word = shift / 32;
  const int bit = shift % 32;
  const std::uint32_t parts[2] = {static_cast<std::uint32_t>(value),
                                  static_cast<std::uint32_t>(value >> 32)};
  for (int i = 0; i < 2; ++i) {
    wide[word + i] |= parts[i] << bit;
    if (bit != 0 && word + i + 1 < 8) wide[word + i + 1] |= parts[i] >> (32 - bit);
  }
  return wide;
}

// a -= b, answering whether the difference went below zero (it is then in two's complement).
bool subtract(Wide& a, const Wide& b) {
  std::uint32_t borrow = 0;
  for (int i = 0; i < 8; ++i) {
    const std::uint64_t difference = std::uint64_t{a[i]} - b[i] - borrow;
    a[i] = static_cast<std::uint32_t>(difference);
    borrow = static_cast<std::uint32_t>(difference >> 63);
  }
  return borrow != 0;
}

void negate(Wide& a) {
  Wide zero{};
  subtract(zero, a);
  a = zero;
}

int highestBit(const Wide& a) {
  for (int i = 7; i >= 0; --i) {
    if (a[i] != 0) return 32 * i + arith::highestSetBit(a[i]);
  }
  return -1;
}

std::uint32_t bitsAt(const Wide& a, int bit) {
  if (bit < 0 || bit >= 256) return 0;
  return (a[bit / 32] >> (bit % 32)) & 1;
}

// The magnitude of a / 2^point.
Magnitude fractionMagnitude(const Wide& a, int point) {
  const int top = highestBit(a);
  if (top < 0) return {0, 0};
  std::uint64_t m = 0;
  for (int bit = top; bit > top - 64; --bit) m = (m << 1) | bitsAt(a, bit);
  return {m, top + 1 - point};
}

// |x| = X * 2^(exponent - 52) with 2^-2 < |x| < 2^20: r = round(|x| * 2/pi), then
// |x| - r * pi/2 on 192 fraction bits.
Reduced reduceMedium(std::uint64_t significand, int exponent) {
  const int scale = exponent - 52;
  const std::uint64_t estimate = (significand >> 21) * kTwoOverPi32;  // * 2^(scale - 11)
  const std::uint64_t r = ((estimate >> (10 - scale)) + 1) >> 1;
  Wide remainder = shiftedLeft(significand, scale + 192);
  const bool negative = subtract(remainder, multiply(r, kHalfPi192.data(), 7));
  if (negative) negate(remainder);
  return {static_cast<int>(r & 3), negative, fractionMagnitude(remainder, 192)};
}

// |x| = X * 2^(exponent - 52) with exponent >= 20: X times the digits of 2/pi that bear on
// the product modulo 4, those from table bit `exponent` on; the product has 190 fraction bits.
Reduced reduceLarge(std::uint64_t significand, int exponent) {
  constexpr int kWindowWords = 6;
  constexpr int kFractionBits = 32 * kWindowWords - 2;
  std::uint32_t window[kWindowWords];
  const int word = exponent / 32;
  const int bit = exponent % 32;
  for (int i = 0; i < kWindowWords; ++i) {
    const std::uint32_t high = kTwoOverPi[static_cast<std::size_t>(word + i)] << bit;
    const std::uint32_t low =
        bit == 0 ? 0 : kTwoOverPi[static_cast<std::size_t>(word + i + 1)] >> (32 - bit);
    window[kWindowWords - 1 - i] = high | low;
  }
  Wide product = multiply(significand, window, kWindowWords);
  int quadrant = static_cast<int>(product[5] >> 30);
  product[5] &= 0x3fffffff;
  product[6] = 0;
  product[7] = 0;
  const bool negative = bitsAt(product, kFractionBits - 1) != 0;
  if (negative) {
    // Past half a quadrant: count the next one and go back from it.
    ++quadrant;
    Wide one{};
    one[kFractionBits / 32] = 1u << (kFractionBits % 32);
    subtract(one, product);
    product = one;
  }
  const Magnitude fraction = fractionMagnitude(product, kFractionBits);
  return {quadrant & 3, negative,
          normalized(multiplyHigh(fraction.m, kHalfPi63), fraction.e + 1)};
}

// 1 - z * (c0 - z * (c1 - ...)) for z = y^2 as a 0.64 fraction; a 1.63 fraction.
// On 256 bytes, more than its code (about 180): its loop never straddles a 4 KB page, where
// qemu-arm leaves generated code on every turn (docs/build.md, "Loops across a page under qemu").
__attribute__((aligned(256))) std::uint64_t series(std::uint64_t z, const std::array<std::uint64_t, 8>& coefficients) {
  std::uint64_t sum = coefficients.back();
  for (int k = static_cast<int>(coefficients.size()) - 2; k >= 0; --k) {
    sum = coefficients[static_cast<std::size_t>(k)] - multiplyHigh(z, sum);
  }
  return (std::uint64_t{1} << 63) - (multiplyHigh(z, sum) >> 1);
}

std::uint64_t square(const Magnitude& y) {
  const int shift = -2 * y.e;
  if (y.m == 0 || shift >= 64) return 0;
  return multiplyHigh(y.m, y.m) >> shift;
}

Magnitude sine(const Magnitude& y) {
  if (y.m == 0 || y.e - 1 < kTinyExponent) return y;
  return normalized(multiplyHigh(y.m, series(square(y), kSineCoefficients)), y.e + 1);
}

Magnitude cosine(const Magnitude& y) {
  return normalized(series(square(y), kCosineCoefficients), 1);
}

Magnitude quotient(const Magnitude& a, const Magnitude& b) {
  return normalized(arith::mantissaDivide(a.m, b.m), a.e - b.e + 1);
}

// Rounds to 53 bits and packs.
std::uint64_t pack(bool negative, Magnitude value) {
  std::uint64_t rounded = (value.m >> 11) + ((value.m >> 10) & 1);
  if (rounded == std::uint64_t{1} << 53) {
    rounded >>= 1;
    ++value.e;
  }
  const std::uint64_t sign = negative ? arith::kDoubleSign : 0;
  return sign | (static_cast<std::uint64_t>(value.e + 1022) << 52) |
         (rounded & arith::kDoubleFractionMask);
}

}  // namespace

std::uint64_t MathTrig::evaluate(std::uint64_t x, Function function) {
  const int field = static_cast<int>((x >> 52) & 0x7ff);
  const int exponent = field - 1023;
  if (exponent < kTinyExponent) return function == kCosine ? 0x3ff0000000000000ull : x;
  if (field == 0x7ff) return arith::kDoubleDefaultNaN;

  const bool negativeArgument = (x >> 63) != 0;
  const std::uint64_t significand = (x & arith::kDoubleFractionMask) | (std::uint64_t{1} << 52);
  Reduced reduced;
  if (static_cast<std::uint32_t>(x >> 32 & 0x7fffffff) <= kQuarterPiHigh) {
    reduced = {0, false, {significand << 11, exponent + 1}};
  } else if (exponent >= kLargeExponent) {
    reduced = reduceLarge(significand, exponent);
  } else {
    reduced = reduceMedium(significand, exponent);
  }

  const Magnitude& y = reduced.y;
  if (function == kTangent) {
    const bool odd = (reduced.quadrant & 1) != 0;
    const Magnitude value = odd ? quotient(cosine(y), sine(y)) : quotient(sine(y), cosine(y));
    return pack((reduced.negative != odd) != negativeArgument, value);
  }
  // cos x = sin(x + pi/2), one quadrant further.
  const int quadrant = reduced.quadrant + (function == kCosine ? 1 : 0);
  const bool odd = (quadrant & 1) != 0;
  bool negative = (quadrant & 2) != 0;
  if (!odd) negative = negative != reduced.negative;
  if (function == kSine) negative = negative != negativeArgument;
  return pack(negative, odd ? cosine(y) : sine(y));
}

}  // namespace brevanic::lang
