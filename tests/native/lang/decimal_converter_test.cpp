/*
 * Checks number printing and parsing in both directions against several independent judges. Fixed
 * tables pin the exact texts and bits at the edges; random values are compared with std::to_chars
 * and std::from_chars, and with the plain implementation in the reference namespace. Printed texts
 * are reduced to a Decimal before comparison with to_chars, so the notation does not matter there,
 * and values are compared as bits. The random engines have fixed seeds, so a failure repeats on
 * the next run.
 */
#include "lang/decimal_converter.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "exact_reference.h"

namespace {

using brevanic::lang::doubleToString;
using brevanic::lang::floatToString;
using brevanic::lang::NumberFormatError;
using brevanic::lang::parseDouble;
using brevanic::lang::parseFloat;

// Comparing bits tells -0.0 from 0.0 and lets NaN be compared, which == on the values would not.
std::uint64_t bitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// Widens char by char, which is right for ASCII alone; a text with other characters needs a u""
// literal.
std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The significant digits of a decimal text (no trailing zeros) and the power of ten of the
// first, e.g. "0.0120" and "1.2E-2" both give {"12", -2}.
struct Decimal {
  // The sign is not kept, so equal Decimals do not prove equal signs; the random tests get that
  // from reading the text back.
  std::string digits;
  int exponent;
  bool operator==(const Decimal&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Decimal& d) {
  return out << d.digits << "e" << d.exponent;
}

// Traced for "0.0120": one integer digit, then "00120" without the point; two leading zeros go,
// which takes integerDigits to -1, and the exponent is 0 - 1 - 1 = -2. For "1.2E-2" it is -2 + 1 -
// 1 = -2. A zero ends with no digits and an exponent that depends on its zeros: "0.0" gives -2.
Decimal decimalOf(const std::string& text) {
  std::string mantissa = text;
  int exponent = 0;
  const auto e = text.find_first_of("eE");
  if (e != std::string::npos) {
    mantissa = text.substr(0, e);
    exponent = std::stoi(text.substr(e + 1));
  }
  if (!mantissa.empty() && mantissa[0] == '-') mantissa.erase(0, 1);
  const auto point = mantissa.find('.');
  int integerDigits = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
  if (point != std::string::npos) mantissa.erase(point, 1);
  // A leading zero moves the first significant digit one place down, so the count follows and may
  // turn negative; trailing zeros change nothing.
  while (!mantissa.empty() && mantissa[0] == '0') {
    mantissa.erase(0, 1);
    --integerDigits;
  }
  while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  return {mantissa, exponent + integerDigits - 1};
}

// The digits Java prints: the shortest decimal that reads back as the value, the closest
// of those; when a single digit would do, the closest decimal of two digits.
template <class T>
Decimal expectedDecimal(T value) {
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                 .ptr;
  Decimal shortest = decimalOf(std::string(buffer, end));
  // One digit is not always the answer: the smallest double is 5e-324 in shortest form, but with
  // two digits it is 4.9e-324, which is nearer and is what Java prints. For 0.002 the second form
  // is 2.0e-03, whose zero decimalOf drops again.
  if (shortest.digits.size() > 1) return shortest;
  end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 1)
            .ptr;
  return decimalOf(std::string(buffer, end));
}

// The cases surround the switch of notation: from 0.001 up to just under 1e7 the text is plain,
// outside that it has an exponent. The NaN rows differ in sign and payload yet print alike, and
// the literal 9007199254740993.0 is already rounded to ...992 by the compiler.
TEST(DecimalConverterTest, DoubleTexts) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1.0"},
      {0.1, "0.1"},
      {100.0, "100.0"},
      {1e7, "1.0E7"},
      {12345678.0, "1.2345678E7"},
      {1234567.0, "1234567.0"},
      {9999999.999999998, "9999999.999999998"},
      {0.001, "0.001"},
      {0.0009999999999999998, "9.999999999999998E-4"},
      {1e-4, "1.0E-4"},
      {0.5, "0.5"},
      {1.0 / 3, "0.3333333333333333"},
      {2.0 / 3, "0.6666666666666666"},
      {-123.456, "-123.456"},
      {1e23, "1.0E23"},
      {1e21, "1.0E21"},
      {5e-324, "4.9E-324"},
      {1e-323, "9.9E-324"},
      {2.2250738585072014e-308, "2.2250738585072014E-308"},
      {2.225073858507201e-308, "2.225073858507201E-308"},
      {1.7976931348623157e308, "1.7976931348623157E308"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0 / 0.0, "Infinity"},
      {-1.0 / 0.0, "-Infinity"},
      {std::bit_cast<double>(0xfff8000000000001ull), "NaN"},
      {std::bit_cast<double>(0x7ff0000000000001ull), "NaN"},
      {4.35, "4.35"},
      {2.0e-3, "0.002"},
      {9007199254740993.0, "9.007199254740992E15"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, doubleToString(bitsOf(c.value))) << c.text;
}

// The same limits hold for floats: 9999999.0 stays plain and 16777216 gets an exponent. The digits
// are the shortest for a float, so 0.1f prints as 0.1 and not as its longer double value.
TEST(DecimalConverterTest, FloatTexts) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.0f, "1.0"},
      {0.1f, "0.1"},
      {1e10f, "1.0E10"},
      {1.4e-45f, "1.4E-45"},
      {2.8e-45f, "2.8E-45"},
      {1.17549435e-38f, "1.1754944E-38"},
      {3.4028235e38f, "3.4028235E38"},
      {-0.0f, "-0.0"},
      {1.0f / 0.0f, "Infinity"},
      {std::bit_cast<float>(0x7fc00000u), "NaN"},
      {16777216.0f, "1.6777216E7"},
      {0.33333334f, "0.33333334"},
      {1e-3f, "0.001"},
      {9999999.0f, "9999999.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, floatToString(bitsOf(c.value))) << c.text;
}

// Random bit patterns (a third of them shifted right, for small exponents and subnormals);
// the digits match the shortest-closest rule and the text reads back as the same value.
template <class Value, class Bits, class Engine>
void expectRandomValuesShortestClosest(Engine random, std::string (*format)(Bits),
                                       Bits (*parse)(std::u16string_view)) {
  constexpr int kBits = 8 * sizeof(Bits);
  for (int i = 0; i < 20000; ++i) {
    // A right shift clears the top bits, the sign and exponent among them, which makes small
    // values and subnormals far more frequent than plain random bits would.
    const Bits bits = static_cast<Bits>(random() >> (i % 3 == 0 ? (random() % kBits) : 0));
    // Infinities and NaN have no digits to compare.
    if (!std::isfinite(std::bit_cast<Value>(bits))) continue;
    const std::string text = format(bits);
    ASSERT_EQ(expectedDecimal(std::bit_cast<Value>(bits)), decimalOf(text))
        << std::hex << bits << " " << text;
    ASSERT_EQ(bits, parse(wide(text))) << text;
  }
}

TEST(DecimalConverterTest, RandomDoublesAreShortestClosestAndReadBack) {
  expectRandomValuesShortestClosest<double>(std::mt19937_64(0x5eed), doubleToString, parseDouble);
}

TEST(DecimalConverterTest, RandomFloatsAreShortestClosestAndReadBack) {
  // The engine's 32-bit draws fill a float pattern exactly, as the 64-bit engine does for doubles.
  expectRandomValuesShortestClosest<float>(std::mt19937(0x5eed), floatToString, parseFloat);
}

TEST(DecimalConverterTest, PowersAreShortestClosest) {
  // From the smallest subnormal to the largest power of two. At most of these values the gap below
  // is half the gap above, so a shortest-digit search that assumes equal gaps fails here.
  for (int e = -1074; e <= 1023; ++e) {
    const double value = std::ldexp(1.0, e);
    EXPECT_EQ(expectedDecimal(value), decimalOf(doubleToString(bitsOf(value)))) << e;
  }
  // The float range likewise: 2^-149 is the smallest subnormal and 2^127 the largest power.
  for (int e = -149; e <= 127; ++e) {
    const float value = std::ldexp(1.0f, e);
    EXPECT_EQ(expectedDecimal(value), decimalOf(floatToString(bitsOf(value)))) << e;
  }
  for (int e = -323; e <= 308; ++e) {
    char text[32];
    std::snprintf(text, sizeof text, "1e%d", e);
    // Powers of ten are seldom exact in binary, so the expected digits come from the parsed bits
    // and not from the text.
    const std::uint64_t bits = parseDouble(wide(text));
    EXPECT_EQ(expectedDecimal(std::bit_cast<double>(bits)), decimalOf(doubleToString(bits)))
        << text;
  }
}

// Many rows sit beside a rounding border. 1.7976931348623158e308 is just under the midpoint above
// the largest double and stays finite; with a final 9 it becomes infinity. Ties go to the even
// neighbour: 9007199254740993 falls to ...992 and ...995 rises to ...996. The huge exponents test
// the arithmetic: -2147483639 with ten more decimal places would pass the lower end of a 32-bit
// int.
TEST(DecimalConverterTest, ParsedValues) {
  const struct {
    const char* text;
    std::uint64_t bits;
  } cases[] = {
      {"1e309", 0x7ff0000000000000ull},
      {"-1e309", 0xfff0000000000000ull},
      {"1.7976931348623158e308", 0x7fefffffffffffffull},
      {"1.7976931348623159e308", 0x7ff0000000000000ull},
      {"1e-400", 0},
      {"-0", 0x8000000000000000ull},
      {"-0e5", 0x8000000000000000ull},
      {"0.000", 0},
      {"1.5f", bitsOf(1.5)},
      {"1.5D", bitsOf(1.5)},
      {" \t2.5\n ", bitsOf(2.5)},
      {".5", bitsOf(0.5)},
      {"5.", bitsOf(5.0)},
      {"-.5e1", bitsOf(-5.0)},
      {"1E+2", bitsOf(100.0)},
      {"00012.50e-1", bitsOf(1.25)},
      {"2.4703282292062328e-324", 1},
      {"2.4703282292062327e-324", 0},
      {"4.9e-324", 1},
      {"2.2250738585072011e-308", 0x000fffffffffffffull},
      {"2.2250738585072012e-308", 0x0010000000000000ull},
      {"9007199254740993", bitsOf(9007199254740992.0)},
      {"9007199254740995", bitsOf(9007199254740996.0)},
      {"1e0000000000000000000000000000022", bitsOf(1e22)},
      {"0.0000000001e-2147483639", 0},
      {"1000000000000000000000000000000e-2147483647", 0},
      {"1e2147483647", 0x7ff0000000000000ull},
      {"0.1e-323", 0},
      {"0.1e310", 0x7ff0000000000000ull},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bits, parseDouble(wide(c.text))) << c.text;
}

// The borders for float: 3.4028235677e38 is still under the midpoint above the largest float and
// 3.4028235678e38 is over it, and around 7.0064923e-46, half the smallest subnormal, the result
// turns from 0 to 1.
TEST(DecimalConverterTest, ParsedFloats) {
  const struct {
    const char* text;
    std::uint32_t bits;
  } cases[] = {
      {"0.1", bitsOf(0.1f)},
      {"3.4028235e38", 0x7f7fffff},
      {"3.4028235677e38", 0x7f7fffff},
      {"3.4028235678e38", 0x7f800000},
      {"1.4e-45", 1},
      {"7.006492321624085e-46", 0},
      {"7.006492321624086e-46", 1},
      {"1.1754942e-38", 0x007fffff},
      {"-1e-50", 0x80000000},
      {"1e39", 0x7f800000},
      // Rounded once, to single precision: not via the double 1.00000005960464477...
      {"1.000000059604644775390625000001", 0x3f800001},
      {"1.0000000596046447753906249", 0x3f800000},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bits, parseFloat(wide(c.text))) << c.text;
}

// Texts of random digits and exponents, around the ends of the range too, against the
// standard library's correctly rounded reading.
TEST(DecimalConverterTest, RandomTextsRoundCorrectly) {
  std::mt19937 random(0x7e47);
  for (int i = 0; i < 4000; ++i) {
    std::string text;
    const int digits = 1 + static_cast<int>(random() % 30);
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    // The position is below the size, so a digit always follows the point; position 0 gives a text
    // such as ".57".
    if (random() % 2) text.insert(random() % text.size(), ".");
    // Runs from -350 to 349, past both ends of the double range.
    const int exponent = static_cast<int>(random() % 700) - 350;
    text += "e" + std::to_string(exponent);
    // from_chars leaves results beyond the range unset and reports the error.
    const char* first = text.data();
    const char* last = first + text.size();
    double expectedDouble = 0;
    if (std::from_chars(first, last, expectedDouble).ec == std::errc{}) {
      ASSERT_EQ(bitsOf(expectedDouble), parseDouble(wide(text))) << text;
    }
    // Judged apart from the double, since a text such as 1e100 is in range for one type and not
    // for the other.
    float expectedFloat = 0;
    if (std::from_chars(first, last, expectedFloat).ec == std::errc{}) {
      ASSERT_EQ(bitsOf(expectedFloat), parseFloat(wide(text))) << text;
    }
  }
}

// Hundreds of digits, with leading and trailing zeros, at the ends of the range: the big
// numbers grow with the text and the value still rounds correctly.
TEST(DecimalConverterTest, LongTexts) {
  EXPECT_EQ(bitsOf(1.0), parseDouble(wide("1" + std::string(1000, '0') + "e-1000")));
  EXPECT_EQ(bitsOf(1.0), parseDouble(wide("0." + std::string(699, '0') + "1e700")));
  EXPECT_EQ(bitsOf(0.5), parseDouble(wide(std::string(400, '0') + "0.5" + std::string(400, '0'))));
  std::mt19937 random(0x10ff);
  for (int i = 0; i < 200; ++i) {
    std::string text = "0.";
    for (int d = 0; d < 500; ++d) text += static_cast<char>('0' + random() % 10);
    // The random part adds 0 to 15, so the groups reach from certain underflow through the
    // subnormal edge and small normal values to the overflow edge and beyond.
    const int exponents[] = {-820, -324, -307, 300, 309};
    text += "e" + std::to_string(exponents[i % 5] + static_cast<int>(random() % 16));
    double expected = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), expected).ec == std::errc{}) {
      ASSERT_EQ(bitsOf(expected), parseDouble(wide(text))) << text;
    } else {
      // With an exponent from the first two groups an unreadable result can only be too small,
      // hence 0; from the others it is too large, hence infinity.
      ASSERT_EQ(i % 5 < 2 ? 0 : 0x7ff0000000000000ull, parseDouble(wide(text))) << text;
    }
  }
}

// The bits a text reads as, nothing for malformed text ("NaN", "Infinity").
template <class Parse>
std::optional<std::uint64_t> readOrNothing(Parse parse, const std::u16string& text) {
  // Turning the exception into an empty optional lets one comparison cover both outcomes: the two
  // parsers must refuse the same texts and agree on the bits of the rest. Float bits are widened
  // without change.
  try {
    return parse(text);
  } catch (const NumberFormatError&) {
    return std::nullopt;
  }
}

// Random values and texts give exactly what the plain form gives: the same texts and the same
// bits. Values come as random bits (every exponent alike), with a zero fraction (the power of
// two, whose lower neighbour is closer) and with a few significant bits; texts as random digits
// with random exponents, and as the texts of random doubles and floats with their last digit
// moved.
TEST(DecimalConverterTest, SameResultsAsThePlainForm) {
#ifdef __arm__
  constexpr int kRounds = 200;
#else
  constexpr int kRounds = 4000;
#endif
  std::mt19937_64 random(0x5eed14);
  const auto variant = [&](std::uint64_t bits, int fractionBits) {
    switch (random() % 4) {
      case 0: return bits & ~((std::uint64_t{1} << fractionBits) - 1);
      // Clears all but the top 1 to 8 fraction bits: for a double with a draw of 7 the lowest 44
      // bits go and 8 of the 52 stay. Half of the draws reach the default case and keep their
      // bits.
      case 1: return bits & ~((std::uint64_t{1} << (fractionBits - 1 - random() % 8)) - 1);
      default: return bits;
    }
  };
  for (int i = 0; i < kRounds; ++i) {
    const std::uint64_t doubleBits = variant(random(), 52);
    const std::string doubleText = doubleToString(doubleBits);
    ASSERT_EQ(reference::doubleToString(doubleBits), doubleText) << std::hex << doubleBits;
    // Takes the upper half of a 64-bit draw as the float pattern; 23 is the width of a float's
    // fraction.
    const auto floatBits = static_cast<std::uint32_t>(variant(random() >> 32, 23));
    const std::string floatText = floatToString(floatBits);
    ASSERT_EQ(reference::floatToString(floatBits), floatText) << std::hex << floatBits;

    std::string texts[3] = {doubleText, floatText, ""};
    for (int t = 0; t < 2; ++t) {
      // Searching backwards from the 'E' finds the last digit of the mantissa, the '2' in
      // "1.2E-5"; without an 'E' the search starts at the end of the text. "NaN" and "Infinity"
      // have no digit and stay as they are, so both parsers have to refuse them.
      const auto last = texts[t].find_last_of("0123456789", texts[t].find('E'));
      if (last != std::string::npos && random() % 2) {
        texts[t][last] = static_cast<char>('0' + random() % 10);
      }
    }
    const int digits = 1 + static_cast<int>(random() % 40);
    for (int d = 0; d < digits; ++d) texts[2] += static_cast<char>('0' + random() % 10);
    if (random() % 2) texts[2].insert(random() % texts[2].size(), ".");
    texts[2] += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    // Each text goes through both parsers, so double texts with too many digits for a float are
    // rounded to single precision as well.
    for (const std::string& text : texts) {
      const std::u16string chars = wide(text);
      ASSERT_EQ(readOrNothing(reference::parseDouble, chars), readOrNothing(parseDouble, chars))
          << text;
      ASSERT_EQ(readOrNothing(reference::parseFloat, chars), readOrNothing(parseFloat, chars))
          << text;
    }
  }
}

TEST(DecimalConverterTest, MalformedTexts) {
  // The rows mark where the accepted forms end: a sign needs digits, a plus is refused in front
  // though allowed in an exponent, and a type suffix may appear once, at the very end. Blanks may
  // surround a number but not split it.
  const char* const cases[] = {"", "   ", "-", "+1", ".", "-.", "1e", "1e+", "1e-", "e5",
                               "1.2.3", "1f5", "1ff", "NaN", "Infinity", "-Infinity",
                               "0x10", "1,5", "- 1", "--1", "1 2", "1.5e5.5", "1d0"};
  for (const char* text : cases) {
    EXPECT_THROW(parseDouble(wide(text)), NumberFormatError) << '"' << text << '"';
    EXPECT_THROW(parseFloat(wide(text)), NumberFormatError) << '"' << text << '"';
  }
  // A digit outside ASCII is refused even though Unicode counts it as a decimal digit.
  EXPECT_THROW(parseDouble(u"1\u0661"), NumberFormatError);
}

}  // namespace
