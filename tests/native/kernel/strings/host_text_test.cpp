#include "kernel/strings/native_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace brevanic::kernel {
namespace {

// The characters of host text (arguments, property values, native messages naming paths and
// system error texts) against what Python answers for the same bytes with
// bytes.decode('utf-8', 'replace').
TEST(HostText, DecodesAsPythonsUtf8CodecWithReplacement) {
  const std::u16string r(1, u'\uFFFD');
  const struct {
    std::string bytes;
    std::u16string chars;
  } cases[] = {
      {"abc", u"abc"},
      {"", u""},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xEF\xBF\xBD", r},                             // U+FFFD itself
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},           // a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},           // the last character
      {"ab\xF0\x9F\x98\x80" "cd\xC3\xA9", u"ab\xD83D\xDE00" "cd\u00E9"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // zero as one byte
      // Not well-formed: each stretch one U+FFFD, the rest kept.
      {"\xC0\x80", r + r},                             // zero in two bytes (overlong)
      {"\xC1\xBF", r + r},
      {"\xE0\x80\xAF", r + r + r},                     // overlong '/'
      {"\xF0\x80\x80\xAF", r + r + r + r},
      {"\xED\xA0\x80", r + r + r},                     // a surrogate in three bytes
      {"\xED\xA0\xBD\xED\xB8\x80", r + r + r + r + r + r},  // a pair in six bytes
      {"\xF4\x90\x80\x80", r + r + r + r},             // past U+10FFFF
      {"\xF5\x80\x80\x80", r + r + r + r},
      {"\xF8\x88\x80\x80\x80", r + r + r + r + r},     // a five-byte form
      {"\xC3", r},                                     // cut short by the end
      {"\xE2\x82", r},
      {"ab\xF0\x9F\x98", u"ab" + r},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98", u"\xD83D\xDE00" + r},
      {"\xE2\x82" "a", r + u"a"},                      // cut short by a byte that cannot follow
      {"\xF0\x9F" "z\x80", r + u"z" + r},
      {"\x80", r},                                     // a continuation byte first
      {"\xFF", r},
      {"ok\xFF", u"ok" + r},
      // Messages as natives build them.
      {"swap file /home/\xF0\x9F\x98\x80/swapfile1.dat: cannot open: Not a directory",
       u"swap file /home/\xD83D\xDE00/swapfile1.dat: cannot open: Not a directory"},
      {"cannot write /r/caf\xE9.txt: Permission denied",  // a Latin-1 file name
       u"cannot write /r/caf\uFFFD.txt: Permission denied"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostTextCharacters(c.bytes), c.chars) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace brevanic::kernel
