// The edit control's text as lines and positions: where lines break, which positions the
// caret may take, and the line of a position. Pure functions over the text; widths come
// from the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace brevanic::window {

// A line's characters are [start, end); what follows end up to the next line's start is
// its break ("\r\n", "\r\r\n", or nothing where a long line wraps).
struct EditLine {
  std::size_t start;
  std::size_t end;
};

// The width in pixels of one character: its units, two for a surrogate pair.
using CharWidth = std::function<std::int32_t(std::u16string_view)>;

// Lines end at every "\r\n" when multiLine, a "\r" right before it taken into the break (not
// drawn); with wrapWidth above 0 a line also ends before
// the word that would cross wrapWidth (after the spaces that end the previous one), or at
// the character that crosses it when the word alone is too wide. A single line holds the
// whole text. There is always at least one line.
std::vector<EditLine> breakLines(std::u16string_view text, bool multiLine, std::int32_t wrapWidth,
                                 const CharWidth& width);

// The index of the line holding position: the last line starting at or before it.
std::size_t lineOf(const std::vector<EditLine>& lines, std::size_t position);

// Positions the caret may take: not inside a break ("\r\n", "\r\r\n"), nor inside a
// surrogate pair. unitStart moves an inner position back to the start of its unit.
std::size_t unitStart(std::u16string_view text, std::size_t position);
// The position one unit after (before) position, clamped to the text.
std::size_t nextPosition(std::u16string_view text, std::size_t position);
std::size_t previousPosition(std::u16string_view text, std::size_t position);

}  // namespace brevanic::window
