/*
 * Checks the conversions between UTF-16 and modified UTF-8, Latin-1, ASCII and standard UTF-8. The
 * OPL_str functions write to a caller's buffer and return a count, or -1 when it is too small; a
 * null or zero-sized buffer asks for the count alone. The other functions return strings, and the
 * Exact ones refuse malformed input.
 */
#include "system/text_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace brevanic::system {
namespace {

// The buffer starts full of # marks, so a caller can tell whether anything was written.
std::string modifiedUtf8(std::u16string_view text, int capacity, int* answer) {
  std::string out(static_cast<size_t>(capacity), '#');
  *answer = OPL_str_utf16ToUtf8(text.data(), static_cast<int>(text.size()), out.data(), capacity);
  return out;
}

TEST(TextConversion, ModifiedUtf8EncodesEachUnitOnItsOwn) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  // A zero unit takes two bytes, so no zero byte appears inside the text. U+1F600 is two
  // surrogates of three bytes each, six in all, where standard UTF-8 uses four.
  const Case cases[] = {
      {std::u16string(1, u'\0'), std::string("\xC0\x80", 2)},
      {u"A\u007F", "A\x7F"},
      {u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},
  };
  for (const Case& c : cases) {
    // One more byte for the terminating zero, which the function counts.
    const int size = static_cast<int>(c.bytes.size()) + 1;
    EXPECT_EQ(OPL_str_utf16ToUtf8(c.text.data(), static_cast<int>(c.text.size()), nullptr, 0), size);
    int answer = 0;
    const std::string out = modifiedUtf8(c.text, size, &answer);
    EXPECT_EQ(answer, size);
    EXPECT_EQ(out, c.bytes + '\0');
    EXPECT_EQ(modifiedUtf8(c.text, size - 1, &answer), std::string(size - 1, '#')) << "untouched";
    EXPECT_EQ(answer, -1);
  }
}

TEST(TextConversion, Latin1ReplacesWhatItCannotHoldAndAlwaysTerminates) {
  const std::u16string text(u"a\u20AC\0\u00E9", 4);
  char out[8];
  EXPECT_EQ(OPL_str_utf16ToLatin1(text.data(), 4, out, sizeof out), 5);
  EXPECT_STREQ(out, "a??\xE9");

  char small[3] = {'#', '#', '#'};
  // Unlike the modified UTF-8 conversion, this one fills what room there is: two characters and
  // the zero.
  EXPECT_EQ(OPL_str_utf16ToLatin1(text.data(), 4, small, 3), -1);
  EXPECT_STREQ(small, "a?");

  char untouched = '#';
  EXPECT_EQ(OPL_str_utf16ToLatin1(text.data(), 4, &untouched, 0), 5);
  EXPECT_EQ(untouched, '#');
}

TEST(TextConversion, AsciiWidensUpToCountOrZeroByte) {
  char16_t out[4] = {};
  EXPECT_EQ(OPL_str_asciiToUtf16("ab\xE9x", 3, out, sizeof out), 3);
  EXPECT_EQ(std::u16string(out, 3), u"ab\u00E9");
  EXPECT_EQ(OPL_str_asciiToUtf16("ab\0cd", 5, nullptr, 0), 2);
  // The capacity is in bytes: three units need 6, so 5 is too few.
  EXPECT_EQ(OPL_str_asciiToUtf16("abc", 3, out, 5), -1);
}

TEST(TextConversion, StandardUtf8BothWays) {
  EXPECT_EQ(utf16ToUtf8String(u"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
  // The literal is split because the hex escape would otherwise take the b as another digit.
  EXPECT_EQ(utf16ToUtf8String(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(utf16ToUtf8Exact(u"a\xDC00"), std::nullopt);
  EXPECT_EQ(utf8ToUtf16Exact("\xC3\xA9\xF0\x9F\x98\x80"), u"\u00E9\U0001F600");
  for (const char* malformed : {"\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\x80", "\xF4\x90\x80\x80", "\xFF"}) {
    EXPECT_EQ(utf8ToUtf16Exact(malformed), std::nullopt) << malformed;
  }
}

}  // namespace
}  // namespace brevanic::system
