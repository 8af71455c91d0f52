#include "kernel/strings/modified_utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace brevanic::kernel {
namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  return std::vector<std::uint8_t>(values.begin(), values.end());
}

// What class files and name tables may hold: the strict decoder accepts only that.
TEST(ModifiedUtf8, WellFormedDecodingRefusesWhatClassFilesMayNotHold) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    bool wellFormed;
    std::u16string text;
  };
  const Case cases[] = {
      {bytes({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}), true, u"a\u00E9\u20AC"},
      {bytes({0xC0, 0x80}), true, std::u16string(1, u'\0')},  // zero as two bytes
      {bytes({}), true, u""},
      {bytes({'a', 0}), false, u""},                 // a zero byte
      {bytes({0xC3, 0x41}), false, u""},             // not a continuation byte
      {bytes({0xE2, 0x82}), false, u""},             // cut short
      {bytes({0x82}), false, u""},                   // a continuation byte first
      {bytes({0xF0, 0x9F, 0x98, 0x80}), false, u""}, // a four-byte form
  };
  for (const Case& c : cases) {
    const std::string_view text(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    std::u16string out;
    EXPECT_EQ(decodeWellFormedModifiedUtf8(text, &out), c.wellFormed) << c.bytes.size();
    if (c.wellFormed) {
      EXPECT_EQ(out, c.text);
    }
  }
}

TEST(ModifiedUtf8, EncodingAnswersAndTruncation) {
  struct Case {
    std::u16string text;
    std::int32_t capacity;
    std::int32_t answer;
    std::vector<std::uint8_t> written;  // including the terminating zero
  };
  const std::u16string euro = u"a\u20AC";
  const Case cases[] = {
      {euro, 4, -1, bytes({'a', 0})},                     // the euro sign needs 3 + zero
      {euro, 5, 5, bytes({'a', 0xE2, 0x82, 0xAC, 0})},
      {euro, 0, 5, {}},                                   // size needed, nothing written
      {std::u16string(1, u'\0'), 3, 3, bytes({0xC0, 0x80, 0})},  // zero as two bytes
      {u"\u07FF", 3, 3, bytes({0xDF, 0xBF, 0})},
      {u"", 1, 1, bytes({0})},
      {u"ab", 2, -1, bytes({'a', 0})},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> buffer(8, 0xEE);
    std::int32_t answer =
        encodeModifiedUtf8(c.text, c.capacity == 0 ? nullptr : buffer.data(), c.capacity);
    EXPECT_EQ(answer, c.answer) << c.capacity;
    buffer.resize(c.written.size());
    EXPECT_EQ(buffer, c.written) << c.capacity;
  }
}

TEST(ModifiedUtf8, Latin1CopiesWhatFitsAndMarksOthers) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(encodeLatin1(u"0123456789", buffer, 4), -1);
  EXPECT_STREQ(buffer, "012");
  EXPECT_EQ(encodeLatin1(u"\u00E9\u20AC", buffer, 8), 3);  // outside Latin-1: '?'
  EXPECT_STREQ(buffer, "\xE9?");
  EXPECT_EQ(encodeLatin1(std::u16string(1, u'\0'), buffer, 8), 2);
  EXPECT_STREQ(buffer, "?");
  EXPECT_EQ(encodeLatin1(u"abc", nullptr, 8), 4);
  EXPECT_EQ(encodeLatin1(u"abc", buffer, 0), 4);
}

TEST(ModifiedUtf8, DecodingStopsAtItsInput) {
  struct Case {
    std::vector<std::uint8_t> input;
    bool terminated;
    std::u16string expected;
  };
  const Case cases[] = {
      {bytes({'a', 0xE2, 0x82, 0xAC}), false, u"a\u20AC"},
      {bytes({0xC0, 0x80}), false, std::u16string(1, u'\0')},
      {bytes({'a', 0xE2, 0x82}), false, u"a\uFFFD"},    // cut three-byte sequence
      {bytes({'a', 0xC3}), false, u"a\uFFFD"},          // cut two-byte sequence
      {bytes({0xE2, 0, 'x'}), true, u"\uFFFD"},         // terminator inside a sequence
      {bytes({'a', 0, 'b'}), true, u"a"},
  };
  for (const Case& c : cases) {
    // The input sits at the very end of its allocation, so a read past it is caught by
    // the address sanitizer where it runs.
    std::vector<std::uint8_t> exact(c.input);
    EXPECT_EQ(decodeModifiedUtf8(exact, c.terminated, false), c.expected);
  }
}

TEST(ModifiedUtf8, ClassNamesReadSlashesAsDots) {
  EXPECT_EQ(decodeModifiedUtf8("java/lang/String", true), u"java.lang.String");
  EXPECT_EQ(decodeModifiedUtf8("java/lang/String", false), u"java/lang/String");
}

}  // namespace
}  // namespace brevanic::kernel
