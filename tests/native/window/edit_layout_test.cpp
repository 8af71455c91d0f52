// The edit control's lines and caret positions, with every character 10 pixels wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/edit_layout.h"

namespace brevanic::window {
namespace {

std::vector<std::string> linesOf(std::u16string_view text, bool multiLine, std::int32_t wrap) {
  std::vector<std::string> out;
  for (const EditLine& l : breakLines(text, multiLine, wrap, [](char16_t) { return 10; }))
    out.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(l.start), text.begin() + static_cast<std::ptrdiff_t>(l.end));
  return out;
}

TEST(EditLayout, LinesBreakAtLineBreaksAndWrapBeforeWords) {
  using L = std::vector<std::string>;
  EXPECT_EQ(linesOf(u"", true, 0), L{""});
  EXPECT_EQ(linesOf(u"ab\r\ncd\r\n", true, 0), (L{"ab", "cd", ""}));
  EXPECT_EQ(linesOf(u"ab\r\ncd", false, 0), L{"ab\r\ncd"});
  EXPECT_EQ(linesOf(u"one two three", true, 80), (L{"one two ", "three"}));
  EXPECT_EQ(linesOf(u"abcdefghij", true, 40), (L{"abcd", "efgh", "ij"}));
  EXPECT_EQ(linesOf(u"ab abcdefgh", true, 40), (L{"ab ", "abcd", "efgh"}));
  EXPECT_EQ(linesOf(u"long line\r\nx", true, 40), (L{"long ", "line", "x"}));
}

TEST(EditLayout, TheCaretSkipsBreaksAndSurrogatePairs) {
  const std::u16string text = u"a\r\nb\U0001F600c";
  EXPECT_EQ(nextPosition(text, 1), 3u);
  EXPECT_EQ(previousPosition(text, 3), 1u);
  EXPECT_EQ(unitStart(text, 2), 1u);
  EXPECT_EQ(nextPosition(text, 4), 6u);
  EXPECT_EQ(previousPosition(text, 6), 4u);
  EXPECT_EQ(unitStart(text, 5), 4u);
  EXPECT_EQ(nextPosition(text, text.size()), text.size());
  EXPECT_EQ(previousPosition(text, 0), 0u);
  const std::vector<EditLine> lines = breakLines(text, true, 0, [](char16_t) { return 10; });
  EXPECT_EQ(lineOf(lines, 0), 0u);
  EXPECT_EQ(lineOf(lines, 1), 0u);
  EXPECT_EQ(lineOf(lines, 3), 1u);
}

}  // namespace
}  // namespace brevanic::window
