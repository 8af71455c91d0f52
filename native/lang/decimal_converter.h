// Decimal text of floats and doubles, both ways, computed exactly on big integers
// (lang/big_number.h) with integer arithmetic only.
//
// Text produced: the shortest decimal that reads back as the same value, with at least two
// significant digits; of the candidates the closest, ties going to an even last digit.
// Values from 10^-3 up to but excluding 10^7 are written plainly ("0.001", "1234567.0"),
// others as one digit, point, digits and an exponent ("1.0E7", "4.9E-324"); at least one
// digit always follows the point. Zero is "0.0", negative values (and -0.0) start with '-',
// and the non-finite values are "NaN", "Infinity" and "-Infinity".
//
// Text read: after trimming characters up to U+0020 from both ends, an optional '-', decimal
// digits with at most one '.', at least one digit in all; then optionally 'e' or 'E', an
// optional '+' or '-' and at least one digit; then optionally one of 'd', 'D', 'f', 'F'.
// Nothing else: no '+' in front, no "NaN" or "Infinity", no hexadecimal form. The value is
// rounded to nearest even; too small gives a zero and too large an infinity, of the text's
// sign.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brevanic::lang {

// Malformed text given to DecimalConverter::parse.
struct NumberFormatError {};

class DecimalConverter {
 public:
  DecimalConverter() = delete;

  // The text of significand * 2^binaryExponent. The sign bit of signWord gives the sign;
  // fractionNonZero tells whether the stored fraction bits are non-zero (when they are not,
  // the next lower value is closer than the next higher one, except for the smallest
  // exponent). A binaryExponent of 972 or more stands for NaN (fractionNonZero) or an
  // infinity.
  static std::string toString(std::uint64_t significand, std::int32_t binaryExponent,
                              std::int32_t signWord, bool fractionNonZero);

  // The bits of the double that the text denotes. With isFloat the result is already
  // rounded to single precision, so that narrowing it to a float is exact. Throws
  // NumberFormatError for malformed text.
  static std::uint64_t parse(std::u16string_view text, bool isFloat);
};

// Double.toString and Float.toString of raw bits.
std::string doubleToString(std::uint64_t bits);
std::string floatToString(std::uint32_t bits);

// Double.parseDouble and Float.parseFloat, answering raw bits.
std::uint64_t parseDouble(std::u16string_view text);
std::uint32_t parseFloat(std::u16string_view text);

}  // namespace brevanic::lang
