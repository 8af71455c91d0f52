/*
 * Converts UTF-16 to and from UTF-8 and ASCII or Latin-1 bytes. The OPL_str functions fill a
 * caller's buffer and return a size or -1. The string functions share one encoder and one decoding
 * step, and differ in whether malformed input ends the conversion or becomes U+FFFD. The buffer
 * encoder writes each UTF-16 unit separately, as Java's modified UTF-8 does, while the string
 * encoder joins surrogate pairs into four bytes.
 */
#include "system/text_conversion.h"

#include <cstdint>

namespace brevanic::system {
namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// One character of UTF-8 from bytes[i]: its code point and length, or, where the bytes are
// not well-formed there, no code point and the length of the longest start of a well-formed
// sequence found (at least 1): an overlong form, a surrogate or a value past U+10FFFF is
// refused at the byte that makes it so.
struct Utf8Step {
  std::optional<char32_t> codePoint;
  size_t length;
};

Utf8Step decodeUtf8Step(std::string_view bytes, size_t i) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  if (lead < 0x80) return {lead, 1};
  int trailing;
  char32_t codePoint;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they are refused below, as are
  // stray trailing bytes and 0xF5 upward.
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2, codePoint = lead & 0x0F;
    // A lower second byte would give a value under U+0800, which fits in two bytes.
    if (lead == 0xE0) low = 0xA0;
    // A higher second byte would give a surrogate, U+D800 to U+DFFF.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3, codePoint = lead & 0x07;
    // Keeps the value at U+10000 or above; the limit for 0xF4 keeps it at U+10FFFF or below.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {std::nullopt, 1};
  }
  for (int k = 1; k <= trailing; ++k) {
    // Text that ends inside a sequence makes one step of the bytes present: E2 82 at the end has
    // length 2.
    if (i + k >= bytes.size()) return {std::nullopt, static_cast<size_t>(k)};
    const auto next = static_cast<unsigned char>(bytes[i + k]);
    // The offending byte is not consumed, so it is read again as a lead: E2 82 41 gives length 2,
    // then 'A'.
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
      return {std::nullopt, static_cast<size_t>(k)};
    // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, static_cast<size_t>(trailing + 1)};
}

void appendUtf16(std::u16string& out, char32_t codePoint) {
  if (codePoint >= 0x10000) {
    // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
    out += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(codePoint);
  }
}

void appendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Standard UTF-8 of the text; an unpaired surrogate is replaced, or fails the conversion when
// there is no replacement.
std::optional<std::string> encodeUtf8(std::u16string_view text, std::optional<char32_t> replacement) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      // The reverse of appendUtf16: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      appendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      if (!replacement) return std::nullopt;
      appendUtf8(out, *replacement);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

int modifiedUtf8Length(char16_t unit) {
  // Zero takes two bytes, C0 80, so the encoded text holds no zero byte before its terminator. A
  // surrogate takes three by itself.
  if (unit >= 1 && unit <= 0x7F) return 1;
  return unit <= 0x7FF ? 2 : 3;
}

}  // namespace

int OPL_str_utf16ToLatin1(const char16_t* units, int count, char* destination, int capacity) {
  // With no room even for the terminator nothing is written, and the answer is the size needed.
  if (capacity <= 0) return count + 1;
  const int room = capacity - 1;
  const int written = count < room ? count : room;
  for (int i = 0; i < written; ++i) {
    const char16_t unit = units[i];
    // A zero unit would end the result early, so it is replaced too.
    destination[i] = (unit == 0 || unit > 0xFF) ? '?' : static_cast<char>(unit);
  }
  destination[written] = '\0';
  // 10 units into a capacity of 8 leave 7 characters and the zero, and -1 tells that the text was
  // cut.
  return count > room ? -1 : count + 1;
}

int OPL_str_asciiToUtf16(const char* bytes, int count, char16_t* destination, int capacity) {
  int length = 0;
  while (length < count && bytes[length] != '\0') ++length;
  if (destination == nullptr) return length;
  // The capacity is in bytes: 5 characters need 10. No terminator is written or counted.
  if (static_cast<int64_t>(length) * 2 > capacity) return -1;
  for (int i = 0; i < length; ++i) destination[i] = static_cast<unsigned char>(bytes[i]);
  return length;
}

int OPL_str_utf16ToUtf8(const char16_t* units, int count, char* destination, int capacity) {
  int64_t needed = 1;
  for (int i = 0; i < count; ++i) needed += modifiedUtf8Length(units[i]);
  // A null destination asks only for the size, terminator included.
  if (destination == nullptr) return static_cast<int>(needed);
  // Checked before the first write, so a buffer that is too small stays untouched.
  if (needed > capacity) return -1;
  char* out = destination;
  for (int i = 0; i < count; ++i) {
    const char16_t unit = units[i];
    switch (modifiedUtf8Length(unit)) {
      case 1:
        *out++ = static_cast<char>(unit);
        break;
      case 2:
        *out++ = static_cast<char>(0xC0 | (unit >> 6));
        *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        break;
      default:
        *out++ = static_cast<char>(0xE0 | (unit >> 12));
        *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  *out = '\0';
  return static_cast<int>(needed);
}

// With a replacement given, encodeUtf8 has no path to nullopt, so the dereference holds.
std::string utf16ToUtf8String(std::u16string_view text) { return *encodeUtf8(text, U'\uFFFD'); }

std::optional<std::string> utf16ToUtf8Exact(std::u16string_view text) {
  return encodeUtf8(text, std::nullopt);
}

std::optional<std::u16string> utf8ToUtf16Exact(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const Utf8Step step = decodeUtf8Step(bytes, i);
    if (!step.codePoint) return std::nullopt;
    appendUtf16(out, *step.codePoint);
    i += step.length;
  }
  return out;
}

std::u16string utf8ToUtf16Replacing(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const Utf8Step step = decodeUtf8Step(bytes, i);
    appendUtf16(out, step.codePoint.value_or(U'\uFFFD'));
    // The length is at least 1 even for malformed bytes, so the loop moves on.
    i += step.length;
  }
  return out;
}

}  // namespace brevanic::system
