// The first, plain form of the decimal conversion: 28-bit limbs, powers of two and ten made
// by repeated small multiplications, three bits a quotient. Slow but simple; the tests hold
// the converter to its results, text for text and bit for bit.
#include "exact_reference.h"

#include <stdexcept>
#include <vector>

#include "kernel/arith/conversion.h"
#include "kernel/arith/ieee_bits.h"
#include "lang/decimal_converter.h"

namespace reference {

namespace {

inline constexpr int kLimbBits = 28;
inline constexpr std::uint32_t kLimbMask = (1u << kLimbBits) - 1;

class BigNumber {
 public:
  explicit BigNumber(int capacity) : limbs_(static_cast<std::size_t>(capacity)) {}

  // Limbs in use; the top one is non-zero. Zero has none.
  int count() const { return count_; }
  std::uint32_t limb(int i) const { return limbs_[static_cast<std::size_t>(i)]; }
  // Limb i below the count, in place.
  std::uint32_t& operator[](int i) { return limbs_[static_cast<std::size_t>(i)]; }

  // Limb i anywhere up to the capacity.
  void setLimb(int i, std::uint32_t value);
  void setCount(int count) { count_ = count; }

 private:
  std::vector<std::uint32_t> limbs_;
  int count_ = 0;
};

// A number of `capacity` limbs holding `value`.
BigNumber newBig(int capacity, std::uint64_t value);

// result = a + b; result may be a or b.
void add(const BigNumber& a, const BigNumber& b, BigNumber& result);

// a = a * m in place, for 0 < m <= 15.
void multiplySmall(BigNumber& a, std::uint32_t m);

// Negative, 0 or positive as a <, = or > b.
int compare(const BigNumber& a, const BigNumber& b);

// The number of binary digits of a; 0 for zero.
int bitLength(const BigNumber& a);

// Subtracts b from a as often as a >= b and answers how often: a becomes a mod b and the
// answer is a / b. Meant for quotients below 16.
std::uint32_t subtractQuotient(BigNumber& a, const BigNumber& b);

void BigNumber::setLimb(int i, std::uint32_t value) {
  if (i >= static_cast<int>(limbs_.size())) throw std::out_of_range("big number capacity");
  limbs_[static_cast<std::size_t>(i)] = value;
}

BigNumber newBig(int capacity, std::uint64_t value) {
  BigNumber number(capacity);
  int n = 0;
  for (; value != 0; value >>= kLimbBits) number.setLimb(n++, value & kLimbMask);
  number.setCount(n);
  return number;
}

void add(const BigNumber& a, const BigNumber& b, BigNumber& result) {
  const int n = a.count() > b.count() ? a.count() : b.count();
  std::uint32_t carry = 0;
  int i = 0;
  for (; i < n; ++i) {
    const std::uint32_t sum =
        (i < a.count() ? a.limb(i) : 0) + (i < b.count() ? b.limb(i) : 0) + carry;
    result.setLimb(i, sum & kLimbMask);
    carry = sum >> kLimbBits;
  }
  if (carry != 0) result.setLimb(i++, carry);
  result.setCount(i);
}

void multiplySmall(BigNumber& a, std::uint32_t m) {
  std::uint32_t carry = 0;
  int i = 0;
  for (; i < a.count(); ++i) {
    const std::uint32_t product = a[i] * m + carry;
    a[i] = product & kLimbMask;
    carry = product >> kLimbBits;
  }
  if (carry != 0) {
    a.setLimb(i, carry);
    a.setCount(i + 1);
  }
}

int compare(const BigNumber& a, const BigNumber& b) {
  if (a.count() != b.count()) return a.count() < b.count() ? -1 : 1;
  for (int i = a.count() - 1; i >= 0; --i) {
    if (a.limb(i) != b.limb(i)) return a.limb(i) < b.limb(i) ? -1 : 1;
  }
  return 0;
}

int bitLength(const BigNumber& a) {
  if (a.count() == 0) return 0;
  return (a.count() - 1) * kLimbBits + std::bit_width(a.limb(a.count() - 1));
}

std::uint32_t subtractQuotient(BigNumber& a, const BigNumber& b) {
  std::uint32_t quotient = 0;
  while (compare(a, b) >= 0) {
    std::uint32_t borrow = 0;
    for (int i = 0; i < a.count(); ++i) {
      const std::uint32_t difference = a[i] - (i < b.count() ? b.limb(i) : 0) - borrow;
      a[i] = difference & kLimbMask;
      borrow = difference >> 31;
    }
    int top = a.count();
    while (top > 0 && a.limb(top - 1) == 0) --top;
    a.setCount(top);
    ++quotient;
  }
  return quotient;
}

namespace arith = brevanic::arith;

// Enough for every double: 2^1075 times the largest significand, times ten.
constexpr int kFormatCapacity = 40;

// number = number * 2^count, three binary places at a time.
void doubleTimes(BigNumber& number, int count) {
  for (; count >= 3; count -= 3) multiplySmall(number, 8);
  if (count > 0) multiplySmall(number, 1u << count);
}

// The digits of a non-zero significand * 2^exponent (free-format generation on the exact
// value: r/s is the value and m/s half the distance to the next higher value) and the
// decimal position p, so that the value is 0.digits * 10^p.
int shortestDigits(std::uint64_t significand, std::int32_t exponent, bool fractionNonZero,
                   std::string& digits) {
  BigNumber r = newBig(kFormatCapacity, 2 * significand);
  BigNumber m = newBig(kFormatCapacity, 1);
  BigNumber s = newBig(kFormatCapacity, 2);
  BigNumber t(kFormatCapacity);
  if (exponent > 0) {
    doubleTimes(r, exponent);
    doubleTimes(m, exponent);
  } else {
    doubleTimes(s, -exponent);
  }
  int k = 0;
  while (compare(r, s) >= 0) {
    multiplySmall(s, 10);
    ++k;
  }
  // With an even significand the values half-way to the neighbours still read back as
  // this value, so the bounds are inclusive.
  const int odd = static_cast<int>(significand & 1);
  std::uint64_t v = 0;
  int low;
  int high;
  for (;;) {
    multiplySmall(r, 10);
    multiplySmall(m, 10);
    --k;
    v = 10 * v + subtractQuotient(r, s);
    if (fractionNonZero) {
      low = compare(r, m) + odd;
    } else {
      // A power of two: the next lower value is half as far away as the next higher.
      add(r, r, t);
      low = compare(t, m);
    }
    add(m, r, t);
    high = compare(s, t) + odd;
    if (v >= 10 && (low <= 0 || high <= 0)) break;
  }
  if (high <= 0) {
    if (low > 0) {
      ++v;
    } else {
      // Both v and v + 1 read back: the closer one, an even digit on a tie.
      add(r, r, t);
      if (compare(t, s) + static_cast<int>(v & 1) > 0) ++v;
    }
  }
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

std::string toString(std::uint64_t significand, std::int32_t binaryExponent,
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

std::uint64_t parse(std::u16string_view text, bool isFloat) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == u'-';
  if (negative) ++i;
  if (i == text.size()) throw brevanic::lang::NumberFormatError{};

  const int capacity = static_cast<int>(text.size() >> 3) + 40;
  BigNumber n = newBig(capacity, 0);
  BigNumber d = newBig(capacity, 1);
  BigNumber digit(1);
  bool anyDigit = false;
  bool point = false;
  std::int64_t fractionDigits = 0;
  std::int64_t significantDigits = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (isDigit(c)) {
      multiplySmall(n, 10);
      digit.setLimb(0, c - u'0');
      digit.setCount(c == u'0' ? 0 : 1);
      add(n, digit, n);
      anyDigit = true;
      if (significantDigits > 0 || c != u'0') ++significantDigits;
      if (point) ++fractionDigits;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) throw brevanic::lang::NumberFormatError{};

  // 64 bits: the exponent less the count of fraction digits must not wrap.
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    const bool negativeExponent = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (i == text.size() || !isDigit(text[i])) throw brevanic::lang::NumberFormatError{};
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
  if (i != text.size()) throw brevanic::lang::NumberFormatError{};

  const std::uint64_t sign = negative ? arith::kDoubleSign : 0;
  if (significantDigits == 0 || exponent + significantDigits < kZeroMagnitude) return sign;
  if (exponent + significantDigits > kInfiniteMagnitude) return sign | arith::kDoubleExponentMask;

  for (std::int64_t e = exponent; e > 0; --e) multiplySmall(n, 10);
  for (std::int64_t e = exponent; e < 0; ++e) multiplySmall(d, 10);
  // Scale n/d into [1/2, 1) by powers of two, stopping at the subnormal exponent. While the
  // lengths differ by more than one binary digit, a step can take all but one of them.
  int binary = 0;
  const int shorter = bitLength(d) - bitLength(n) - 1;
  if (shorter > 0) {
    const int steps = shorter < binary + 1021 ? shorter : binary + 1021;
    doubleTimes(n, steps);
    binary -= steps;
  }
  while (binary > -1021 && compare(n, d) < 0) {
    multiplySmall(n, 2);
    --binary;
  }
  const int longer = bitLength(n) - bitLength(d) - 1;
  if (longer > 0) {
    const int steps = longer < 1025 - binary ? longer : 1025 - binary;
    doubleTimes(d, steps);
    binary += steps;
  }
  while (binary < 1025 && compare(n, d) >= 0) {
    multiplySmall(d, 2);
    ++binary;
  }

  int precision = 53;
  if (isFloat) precision = binary < -125 ? binary + 149 : 24;
  std::uint64_t v = 0;
  if (precision >= 0) {
    for (int left = precision; left > 0;) {
      const int step = left < 3 ? left : 3;
      multiplySmall(n, 1u << step);
      v = (v << step) + subtractQuotient(n, d);
      left -= step;
    }
    BigNumber t(capacity);
    add(n, n, t);
    if (compare(t, d) + static_cast<int>(v & 1) > 0) ++v;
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

}  // namespace

std::string doubleToString(std::uint64_t bits) {
  const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & arith::kDoubleFractionMask;
  const auto signWord = static_cast<std::int32_t>(bits >> 32);
  if (field == 0x7ff) return toString(fraction, 972, signWord, fraction != 0);
  if (field == 0) return toString(fraction, -1074, signWord, fraction != 0);
  return toString(fraction | (std::uint64_t{1} << 52), field - 1075, signWord,
                                    fraction != 0);
}

std::string floatToString(std::uint32_t bits) {
  const auto field = static_cast<std::int32_t>((bits >> 23) & 0xff);
  const std::uint32_t fraction = bits & arith::kFloatFractionMask;
  const auto signWord = static_cast<std::int32_t>(bits);
  if (field == 0xff) return toString(fraction, 1000, signWord, fraction != 0);
  if (field == 0) return toString(fraction, -149, signWord, fraction != 0);
  return toString(fraction | (1u << 23), field - 150, signWord, fraction != 0);
}

std::uint64_t parseDouble(std::u16string_view text) { return parse(text, false); }

std::uint32_t parseFloat(std::u16string_view text) {
  return arith::doubleToFloat(parse(text, true));
}

}  // namespace reference
