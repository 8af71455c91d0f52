#include "kernel/strings/native_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace brevanic::kernel {
namespace {

// The characters of host text against what Python's utf-8 codec answers for the same bytes
// (strict: a UnicodeDecodeError where the bytes are not UTF-8, which here is the one U+FFFD).
TEST(HostText, DecodesStandardUtf8AsPythonDoes) {
  const std::u16string refused(1, u'\uFFFD');
  const struct {
    std::string bytes;
    std::u16string chars;
  } cases[] = {
      {"abc", u"abc"},
      {"", u""},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},           // a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},           // the last character
      {"ab\xF0\x9F\x98\x80" "cd\xC3\xA9", u"ab\xD83D\xDE00" "cd\u00E9"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // zero as one byte
      {"\xC0\x80", refused},                           // zero in two bytes (overlong)
      {"\xE0\x80\xAF", refused},                       // overlong '/'
      {"\xF0\x80\x80\xAF", refused},
      {"\xED\xA0\x80", refused},                       // a surrogate in three bytes
      {"\xED\xA0\xBD\xED\xB8\x80", refused},           // a pair in six bytes
      {"\xF4\x90\x80\x80", refused},                   // past U+10FFFF
      {"\xC3", refused},                               // cut short
      {"\xE2\x82", refused},
      {"ab\xF0\x9F\x98", refused},
      {"\x80", refused},                               // a continuation byte first
      {"\xFF", refused},
      {"ok\xFF", refused},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostTextCharacters(c.bytes), c.chars) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace brevanic::kernel
