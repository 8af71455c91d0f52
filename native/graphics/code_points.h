// UTF-16 text as the characters that are measured, drawn and broken between: a high
// surrogate followed by a low one is one character (its code point), and a surrogate
// without its partner is a character of its own (drawn as the missing-glyph box). Every
// text path (the renderer's walk, line wrapping and cutting, caret steps) takes its
// characters from here, so what is measured is what is drawn and no line or cut falls
// between the two halves of a pair.
#pragma once

#include <cstddef>
#include <string_view>

namespace brevanic::graphics {

inline constexpr bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline constexpr bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
inline constexpr bool isSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// The units of the character that starts at i (i < text.size()): 2 for a pair, else 1.
inline constexpr std::size_t characterUnits(std::u16string_view text, std::size_t i) {
  return isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]) ? 2 : 1;
}

// The code point of the character that starts at i (a lone surrogate is its own value).
inline constexpr char32_t codePointAt(std::u16string_view text, std::size_t i) {
  if (characterUnits(text, i) == 1) return text[i];
  return 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
}

// The start of the character that holds unit i: i, or i - 1 when i is the low half of a
// pair. i at or past the end stays.
inline constexpr std::size_t characterStart(std::u16string_view text, std::size_t i) {
  return i > 0 && i < text.size() && isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1]) ? i - 1 : i;
}

}  // namespace brevanic::graphics
