/*
 * Turns outside text into one printable line by walking it from the front. At each step the start
 * of the text is decoded as one UTF-8 sequence, which is copied, or escaped when its code point is
 * hidden; a byte that begins no valid sequence is escaped by itself. Each pass removes at least
 * one byte, so the loop ends.
 */
#include "startup/shown_text.h"

#include <cstdint>
#include <cstdio>

namespace brevanic::startup {
namespace {

bool hidden(std::uint32_t c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
         (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

// The length of the valid UTF-8 sequence at the start of text and its code point; 0 when
// the first byte begins none (overlong forms, surrogates and values past U+10FFFF too).
std::size_t sequence(std::string_view text, std::uint32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t first = byte(0);
  std::size_t length;
  std::uint32_t least;
  if (first < 0x80) {
    c = first;
    return 1;
  } else if ((first & 0xe0) == 0xc0) {
    length = 2, least = 0x80, c = first & 0x1f;
  } else if ((first & 0xf0) == 0xe0) {
    length = 3, least = 0x800, c = first & 0x0f;
  } else if ((first & 0xf8) == 0xf0) {
    length = 4, least = 0x10000, c = first & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    c = c << 6 | (byte(i) & 0x3f);
  }
  // The smallest code point that needs this length is in least: the bytes c0 80 decode to 0, below
  // 0x80, and are refused as overlong.
  if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return 0;
  return length;
}

}  // namespace

std::string shownText(std::string_view text) {
  std::string shown;
  char escape[12];
  while (!text.empty()) {
    std::uint32_t c = 0;
    const std::size_t length = sequence(text, c);
    if (length == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<std::uint8_t>(text[0]));
      shown += escape;
      // Only one byte goes, so text after a broken sequence survives: the bytes e2 41 become \xe2
      // and then A.
      text.remove_prefix(1);
      continue;
    }
    // These three also count as hidden, so their short forms must be tested first.
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (hidden(c)) {
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      shown += escape;
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace brevanic::startup
