// The edit control's lines and caret positions, with every character 10 pixels wide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/edit_layout.h"

namespace brevanic::window {
namespace {

std::vector<std::string> linesOf(std::u16string_view text, bool multiLine, std::int32_t wrap) {
  std::vector<std::string> out;
  for (const EditLine& l : breakLines(text, multiLine, wrap, [](std::u16string_view) { return 10; }))
    out.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(l.start), text.begin() + static_cast<std::ptrdiff_t>(l.end));
  return out;
}

// The lines as [start, end) pairs, a character 10 pixels per unit (a surrogate pair 20).
std::vector<std::pair<std::size_t, std::size_t>> spansOf(std::u16string_view text, std::int32_t wrap) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  for (const EditLine& l : breakLines(text, true, wrap, [](std::u16string_view c) {
         return static_cast<std::int32_t>(10 * c.size());
       }))
    out.emplace_back(l.start, l.end);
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
  // A "\r" right before a break is taken into it; one before that is a character.
  EXPECT_EQ(linesOf(u"ab\r\r\ncd\r\n\r\r\n", true, 0), (L{"ab", "cd", "", ""}));
  EXPECT_EQ(linesOf(u"a\r\r\r\nb\r", true, 0), (L{"a\r", "b\r"}));
}

// A pair is measured as one character and a line never ends between its halves; a lone
// surrogate is a character with a width of its own.
TEST(EditLayout, WrappingTakesSurrogatePairsWhole) {
  using S = std::vector<std::pair<std::size_t, std::size_t>>;
  EXPECT_EQ(spansOf(u"ab\U0001F600", 30), (S{{0, 2}, {2, 4}}));
  EXPECT_EQ(spansOf(u"a\U0001F600\U0001F600", 30), (S{{0, 3}, {3, 5}}));
  EXPECT_EQ(spansOf(u"\U0001F600\U0001F600", 10), (S{{0, 2}, {2, 4}}));  // wider than a line: alone
  EXPECT_EQ(spansOf(u"\xDE00\xDE00\xDE00", 20), (S{{0, 2}, {2, 3}}));
  EXPECT_EQ(spansOf(u"ab \U0001F600\U0001F600", 40), (S{{0, 3}, {3, 7}}));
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
  const std::vector<EditLine> lines = breakLines(text, true, 0, [](std::u16string_view) { return 10; });
  EXPECT_EQ(lineOf(lines, 0), 0u);
  EXPECT_EQ(lineOf(lines, 1), 0u);
  EXPECT_EQ(lineOf(lines, 3), 1u);
  // A break with a "\r" before it is one step, and the caret never stands inside it.
  const std::u16string cr = u"a\r\r\nb\r\r\r\n";
  EXPECT_EQ(nextPosition(cr, 1), 4u);
  EXPECT_EQ(previousPosition(cr, 4), 1u);
  EXPECT_EQ(unitStart(cr, 2), 1u);
  EXPECT_EQ(unitStart(cr, 3), 1u);
  EXPECT_EQ(nextPosition(cr, 5), 6u);  // the first "\r" after "b" is a character
  EXPECT_EQ(nextPosition(cr, 6), 9u);
  EXPECT_EQ(previousPosition(cr, 9), 6u);
  EXPECT_EQ(unitStart(cr, 7), 6u);
}

}  // namespace
}  // namespace brevanic::window
