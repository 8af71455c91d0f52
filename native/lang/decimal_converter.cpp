#include "lang/decimal_converter.h"

#include <bit>

#include "kernel/arith/conversion.h"
#include "kernel/arith/ieee_bits.h"
#include "lang/big_number.h"

namespace brevanic::lang {

namespace {

namespace arith = brevanic::arith;

// Enough for every double: its significand times 2^1075 or times 5^1075, plus ten.
constexpr int kFormatCapacity = 40;

// floor(x * log10(2)) or one more, for |x| below 1650.
int decimalExponentBelow(int x) { return (x * 78913) >> 18; }

// The digit generation on r, m and s with r < s: the digits as one number, k lowered by
// their count. Digits go on until there are two and either the digits so far (low) or the
// digits with the last one raised (high) read back; then the one of those that reads back,
// the closer when both do, ties going to an even last digit.
std::uint64_t wideDigits(BigNumber& r, BigNumber& m, const BigNumber& s, int odd,
                         bool fractionNonZero, int& k) {
  std::uint64_t v = 0;
  int low;
  int high;
  for (;;) {
    multiplyAdd(r, 10);
    multiplyAdd(m, 10);
    --k;
    v = 10 * v + divideRemainder(r, s);
    if (v < 10) continue;
    // A power of two: the next lower value is half as far away as the next higher.
    low = fractionNonZero ? compare(r, m) + odd : compareSum(r, r, m);
    high = odd - compareSum(m, r, s);
    if (low <= 0 || high <= 0) break;
  }
  if (high <= 0 && (low > 0 || compareSum(r, r, s) + static_cast<int>(v & 1) > 0)) ++v;
  return v;
}

int sign(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The same on 64-bit integers, for s below 2^60 and m below s / 8. Then 10 r stays below
// 10 s (and 8 s below 2^63), m below 10 s before each step (at most two steps are taken with m above s, and from
// below s / 8) and m + r below 14 s: nothing reaches 2^64.
constexpr int kNarrowDivisorBits = 60;

std::uint64_t narrowDigits(const BigNumber& wideR, const BigNumber& wideM, const BigNumber& wideS,
                           int odd, bool fractionNonZero, int& k) {
  const auto narrow = [](const BigNumber& a) {
    std::uint64_t value = 0;
    for (int i = a.count() - 1; i >= 0; --i) value = value << kLimbBits | a.limb(i);
    return value;
  };
  std::uint64_t r = narrow(wideR);
  std::uint64_t m = narrow(wideM);
  const std::uint64_t s = narrow(wideS);
  std::uint64_t v = 0;
  int low;
  int high;
  for (;;) {
    r *= 10;
    m *= 10;
    --k;
    // The digit by restoring division (no divide instruction needed): r < 10 s < 16 s.
    std::uint32_t digit = 0;
    for (int bit = 3; bit >= 0; --bit) {
      if (r >= s << bit) {
        r -= s << bit;
        digit += 1u << bit;
      }
    }
    v = 10 * v + digit;
    if (v < 10) continue;
    low = fractionNonZero ? sign(r, m) + odd : sign(2 * r, m);
    high = odd - sign(m + r, s);
    if (low <= 0 || high <= 0) break;
  }
  if (high <= 0 && (low > 0 || sign(2 * r, s) + static_cast<int>(v & 1) > 0)) ++v;
  return v;
}

// The digits of a non-zero significand * 2^exponent (free-format generation on the exact
// value: r/s is the value and m/s half the distance to the next higher value) and the
// decimal position p, so that the value is 0.digits * 10^p. Only the ratios of r, m and s
// matter, so the powers of two they share are left out.
int shortestDigits(std::uint64_t significand, std::int32_t exponent, bool fractionNonZero,
                   std::string& digits) {
  // k with 10^(k-1) <= value < 10^k, from below: the value lies in
  // [2^(exponent + bits - 1), 2^(exponent + bits)).
  int k = decimalExponentBelow(exponent + std::bit_width(significand) - 1);
  // value = 2 * significand * 2^exponent / 2, scaled by 10^-k: r = 2 * significand * 2^rTwos *
  // 5^rFives, m = 2^rTwos * 5^rFives, s = 2 * 2^sTwos * 5^sFives.
  int rTwos = exponent > 0 ? exponent : 0;
  int sTwos = exponent < 0 ? -exponent : 0;
  int rFives = 0;
  int sFives = 0;
  if (k > 0) {
    sTwos += k;
    sFives = k;
  } else {
    rTwos -= k;
    rFives = -k;
  }
  const int shared = rTwos < sTwos ? rTwos : sTwos;
  BigNumber m(kFormatCapacity, 1);
  multiplyPowerOfFive(m, rFives);
  shiftLeft(m, rTwos - shared);
  BigNumber r(kFormatCapacity, 2 * significand);
  multiplyPowerOfFive(r, rFives);
  shiftLeft(r, rTwos - shared);
  BigNumber s(kFormatCapacity, 2);
  multiplyPowerOfFive(s, sFives);
  shiftLeft(s, sTwos - shared);
  while (compare(r, s) >= 0) {
    multiplyAdd(s, 10);
    ++k;
  }
  // With an even significand the values half-way to the neighbours still read back as
  // this value, so the bounds are inclusive.
  const int odd = static_cast<int>(significand & 1);
  const std::uint64_t v = bitLength(s) <= kNarrowDivisorBits && bitLength(m) + 4 <= bitLength(s)
                              ? narrowDigits(r, m, s, odd, fractionNonZero, k)
                              : wideDigits(r, m, s, odd, fractionNonZero, k);
  digits = std::to_string(v);
  return k + static_cast<int>(digits.size());
}

// 0.digits * 10^p as Java writes it.
std::string format(bool negative, std::string digits, int p) {
  int point = 1;
  bool scientific = false;
  if (p >= -2 && p <= 7) {
    for (; p <= 0; ++p) digits.insert(digits.begin(), '0');
    point = p;
  } else {
    scientific = true;
  }
  while (static_cast<int>(digits.size()) < point + 1) digits += '0';
  while (static_cast<int>(digits.size()) > point + 1 && digits.back() == '0') digits.pop_back();
  digits.insert(static_cast<std::size_t>(point), 1, '.');
  if (scientific) digits += 'E' + std::to_string(p - 1);
  if (negative) digits.insert(digits.begin(), '-');
  return digits;
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Exponent magnitudes stop growing here; anything this large is far out of range anyway.
constexpr std::int32_t kExponentLimit = 214748364;

// Bounds beyond which a text is zero or infinite whatever its digits: the value is below
// 10^-325 or at least 10^309.
constexpr std::int64_t kZeroMagnitude = -324;
constexpr std::int64_t kInfiniteMagnitude = 309;

constexpr std::uint32_t kNineDigits = 1000000000;
constexpr std::uint32_t kPowersOfTen[9] = {1,      10,      100,      1000,     10000,
                                           100000, 1000000, 10000000, 100000000};

}  // namespace

std::string DecimalConverter::toString(std::uint64_t significand, std::int32_t binaryExponent,
                                       std::int32_t signWord, bool fractionNonZero) {
  const bool negative = signWord < 0;
  if (binaryExponent >= 972) {
    if (fractionNonZero) return "NaN";
    return negative ? "-Infinity" : "Infinity";
  }
  std::string digits;
  int p = 0;
  if (significand != 0) p = shortestDigits(significand, binaryExponent, fractionNonZero, digits);
  return format(negative, std::move(digits), p);
}

std::uint64_t DecimalConverter::parse(std::u16string_view text, bool isFloat) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == u'-';
  if (negative) ++i;
  if (i == text.size()) throw NumberFormatError{};

  // Four bits a character and 1280 more: room for the digits' value (under 3.33 bits a digit)
  // and for 5^(digits + 325), with the quotient's bits on top.
  const int capacity = static_cast<int>(text.size() >> 3) + 40;
  BigNumber n(capacity);
  BigNumber d(capacity, 1);
  // Digits are gathered nine at a time in `chunk` and then added to n.
  std::uint32_t chunk = 0;
  int chunkDigits = 0;
  bool anyDigit = false;
  bool point = false;
  std::int64_t fractionDigits = 0;
  std::int64_t significantDigits = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isDigit(c)) {
      chunk = chunk * 10 + (c - u'0');
      if (++chunkDigits == 9) {
        multiplyAdd(n, kNineDigits, chunk);
        chunk = 0;
        chunkDigits = 0;
      }
      anyDigit = true;
      if (significantDigits > 0 || c != u'0') ++significantDigits;
      if (point) ++fractionDigits;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  multiplyAdd(n, kPowersOfTen[chunkDigits], chunk);
  if (!anyDigit) throw NumberFormatError{};

  // 64 bits: the exponent less the count of fraction digits must not wrap.
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    const bool negativeExponent = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (i == text.size() || !isDigit(text[i])) throw NumberFormatError{};
    std::int32_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
      if (magnitude < kExponentLimit) magnitude = magnitude * 10 + (text[i] - u'0');
    }
    exponent = negativeExponent ? -magnitude : magnitude;
  }
  exponent -= fractionDigits;
  if (i < text.size() && (text[i] == u'd' || text[i] == u'D' || text[i] == u'f' ||
                          text[i] == u'F')) {
    ++i;
  }
  if (i != text.size()) throw NumberFormatError{};

  const std::uint64_t sign = negative ? arith::kDoubleSign : 0;
  if (significantDigits == 0 || exponent + significantDigits < kZeroMagnitude) return sign;
  if (exponent + significantDigits > kInfiniteMagnitude) return sign | arith::kDoubleExponentMask;

  // value = n / d * 2^twos; the powers of two of 10^exponent stay in `twos`.
  const int twos = static_cast<int>(exponent);
  if (exponent > 0) multiplyPowerOfFive(n, twos);
  if (exponent < 0) multiplyPowerOfFive(d, -twos);
  // Scale to value = n / d * 2^binary with n / d in [1/2, 1), binary kept within -1021..1025
  // (a subnormal leaves n / d below 1/2, too large a value stops at 1025). The lengths put
  // binary at the right place or one below it.
  int binary = bitLength(n) - bitLength(d) + twos;
  if (binary < -1021) binary = -1021;
  if (binary > 1025) binary = 1025;
  if (twos > binary) {
    shiftLeft(n, twos - binary);
  } else {
    shiftLeft(d, binary - twos);
  }
  if (binary < 1025 && compare(n, d) >= 0) {
    shiftLeft(d, 1);
    ++binary;
  }
  if (binary >= 1025) return sign | arith::kDoubleExponentMask;

  int precision = 53;
  if (isFloat) precision = binary < -125 ? binary + 149 : 24;
  std::uint64_t v = 0;
  if (precision >= 0) {
    for (int left = precision; left > 0;) {
      const int step = left < 32 ? left : 32;
      shiftLeft(n, step);
      v = (v << step) + divideRemainder(n, d);
      left -= step;
    }
    if (compareSum(n, n, d) + static_cast<int>(v & 1) > 0) ++v;
    v <<= 53 - precision;
    if (v == std::uint64_t{1} << 53) {
      v = std::uint64_t{1} << 52;
      ++binary;
    }
  }
  if (binary >= 1025) return sign | arith::kDoubleExponentMask;
  // The hidden bit of a normal v carries into the exponent field.
  return sign | (v + (static_cast<std::uint64_t>(binary + 1021) << 52));
}

std::string doubleToString(std::uint64_t bits) {
  const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & arith::kDoubleFractionMask;
  const auto signWord = static_cast<std::int32_t>(bits >> 32);
  if (field == 0x7ff) return DecimalConverter::toString(fraction, 972, signWord, fraction != 0);
  if (field == 0) return DecimalConverter::toString(fraction, -1074, signWord, fraction != 0);
  return DecimalConverter::toString(fraction | (std::uint64_t{1} << 52), field - 1075, signWord,
                                    fraction != 0);
}

std::string floatToString(std::uint32_t bits) {
  const auto field = static_cast<std::int32_t>((bits >> 23) & 0xff);
  const std::uint32_t fraction = bits & arith::kFloatFractionMask;
  const auto signWord = static_cast<std::int32_t>(bits);
  if (field == 0xff) return DecimalConverter::toString(fraction, 1000, signWord, fraction != 0);
  if (field == 0) return DecimalConverter::toString(fraction, -149, signWord, fraction != 0);
  return DecimalConverter::toString(fraction | (1u << 23), field - 150, signWord, fraction != 0);
}

std::uint64_t parseDouble(std::u16string_view text) { return DecimalConverter::parse(text, false); }

std::uint32_t parseFloat(std::u16string_view text) {
  return arith::doubleToFloat(DecimalConverter::parse(text, true));
}

}  // namespace brevanic::lang
