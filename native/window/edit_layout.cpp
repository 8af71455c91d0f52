/*
 * Turns the edit control's text into line ranges and caret positions, keeping no state between
 * calls. breakLines finds each break and hands the paragraph before it to wrap, which appends one
 * or more ranges; lineOf later searches those ranges by their rising starts. The caret steps
 * settle their position with unitStart first, so that a move begins and ends at the edge of a
 * break or character.
 */
#include "window/edit_layout.h"

#include <algorithm>

#include "graphics/code_points.h"

namespace brevanic::window {

namespace {

using graphics::characterStart;
using graphics::characterUnits;

// The units of the line break starting at position: "\r\n", or "\r\r\n" (a "\r" right before
// a break is drawn as nothing and taken with it); 0 where none starts.
std::size_t breakUnits(std::u16string_view text, std::size_t position) {
  if (text.substr(position, 2) == u"\r\n") return 2;
  return text.substr(position, 3) == u"\r\r\n" ? 3 : 0;
}

std::int32_t widthAt(std::u16string_view text, std::size_t i, const CharWidth& width) {
  return width(text.substr(i, characterUnits(text, i)));
}

// Appends the lines of one paragraph [start, end), wrapped at wrapWidth (0: not wrapped),
// a character (a surrogate pair whole) at a time.
void wrap(std::u16string_view text, std::size_t start, std::size_t end, std::int32_t wrapWidth,
          const CharWidth& width, std::vector<EditLine>& lines) {
  if (wrapWidth <= 0) {
    lines.push_back({start, end});
    return;
  }
  std::size_t lineStart = start;
  std::int32_t x = 0;
  std::size_t wordStart = start;  // where the current word begins (after spaces)
  for (std::size_t i = start; i < end; i += characterUnits(text, i)) {
    const char16_t c = text[i];
    // A space never triggers a wrap, so the spaces that end a line may run past wrapWidth.
    if (c == u' ') {
      x += width(text.substr(i, 1));
      wordStart = i + 1;
      continue;
    }
    if (i > start && text[i - 1] == u' ') wordStart = i;
    const std::int32_t w = widthAt(text, i, width);
    // With 10-pixel characters and a width of 50, "abc defg" crosses at e (index 5); wordStart is
    // 4, so the line is [0, 4) and d is measured again for the new one. The test against lineStart
    // keeps a character wider than wrapWidth from leaving an empty line before it.
    if (x + w > wrapWidth && i > lineStart) {
      const std::size_t at = wordStart > lineStart ? wordStart : i;
      lines.push_back({lineStart, at});
      lineStart = at;
      x = 0;
      for (std::size_t j = at; j < i; j += characterUnits(text, j)) x += widthAt(text, j, width);
      wordStart = at;
    }
    x += w;
  }
  lines.push_back({lineStart, end});
}

}  // namespace

std::vector<EditLine> breakLines(std::u16string_view text, bool multiLine, std::int32_t wrapWidth,
                                 const CharWidth& width) {
  std::vector<EditLine> lines;
  if (!multiLine) {
    lines.push_back({0, text.size()});
    return lines;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t brk = text.find(u"\r\n", start);
    std::size_t end = brk == std::u16string_view::npos ? text.size() : brk;
    // In "a\r\r\n" the break is found at 2 and the line ends at 1. The test against start also
    // prevents a read before the text when it opens with a break.
    if (brk != std::u16string_view::npos && brk > start && text[brk - 1] == u'\r') --end;
    wrap(text, start, end, wrapWidth, width, lines);
    // A text ending in a break still gets an empty last line: "a\r\n" gives [0, 1) and [3, 3).
    if (brk == std::u16string_view::npos) break;
    start = brk + 2;
  }
  return lines;
}

std::size_t lineOf(const std::vector<EditLine>& lines, std::size_t position) {
  const auto it = std::upper_bound(lines.begin(), lines.end(), position,
                                   [](std::size_t p, const EditLine& l) { return p < l.start; });
  return it == lines.begin() ? 0 : static_cast<std::size_t>(it - lines.begin() - 1);
}

std::size_t unitStart(std::u16string_view text, std::size_t position) {
  position = std::min(position, text.size());
  if (position == 0 || position == text.size()) return position;
  // In "a\r\r\nb" position 3 goes back to 1 here, and position 2 does so by the next test.
  if (text[position] == u'\n' && text[position - 1] == u'\r')
    return position >= 2 && text[position - 2] == u'\r' ? position - 2 : position - 1;
  if (breakUnits(text, position - 1) == 3) return position - 1;
  return characterStart(text, position);
}

std::size_t nextPosition(std::u16string_view text, std::size_t position) {
  position = unitStart(text, position);
  if (position >= text.size()) return text.size();
  if (const std::size_t units = breakUnits(text, position)) return position + units;
  return position + characterUnits(text, position);
}

std::size_t previousPosition(std::u16string_view text, std::size_t position) {
  position = unitStart(text, position);
  if (position == 0) return 0;
  return unitStart(text, position - 1);
}

}  // namespace brevanic::window
