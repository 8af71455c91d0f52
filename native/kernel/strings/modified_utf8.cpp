/*
 * Converts between UTF-16 and byte text one 16-bit unit at a time, so the halves of a surrogate
 * pair are coded separately. The lenient decoder turns a cut sequence into a replacement
 * character, while the strict one rejects malformed input. The encoders reserve room for the
 * closing zero and report text that does not fit with -1.
 */
#include "kernel/strings/modified_utf8.h"

#include <cstring>

namespace brevanic::kernel {

namespace {
constexpr char16_t kReplacement = 0xFFFD;

std::int32_t encodedLength(char16_t c) {
  // Zero is left out of the one-byte range, so encoded text has no zero byte before its
  // terminator.
  if (c >= 1 && c <= 0x7F) return 1;
  return c <= 0x7FF ? 2 : 3;
}
}  // namespace

std::u16string decodeModifiedUtf8(std::span<const std::uint8_t> bytes, bool terminated,
                                  bool className) {
  std::u16string out;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  // A continuation byte that is missing: the end, or the terminator of a terminated string.
  auto available = [&](std::size_t index) {
    return index < n && !(terminated && bytes[index] == 0);
  };
  while (i < n) {
    std::uint8_t b = bytes[i];
    if (b == 0 && terminated) break;
    char16_t c;
    if (b < 0x80) {
      c = b;
      i += 1;
    } else if (b < 0xE0) {
      if (!available(i + 1)) {
        // One replacement stands for the whole cut sequence, and decoding ends there.
        out.push_back(kReplacement);
        break;
      }
      // The top bits of the second byte are not checked. For C3 A9 this gives 3 << 6 | 0x29 =
      // 0xE9.
      c = static_cast<char16_t>((b & 0x1F) << 6 | (bytes[i + 1] & 0x3F));
      i += 2;
    } else {
      if (!available(i + 1) || !available(i + 2)) {
        out.push_back(kReplacement);
        break;
      }
      c = static_cast<char16_t>((b & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 |
                                (bytes[i + 2] & 0x3F));
      i += 3;
    }
    // The swap follows decoding, so it applies to the character however many bytes it took.
    out.push_back(className && c == u'/' ? u'.' : c);
  }
  return out;
}

std::u16string decodeModifiedUtf8(const char* terminated, bool className) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(terminated);
  return decodeModifiedUtf8({bytes, std::strlen(terminated)}, true, className);
}

// Zero bytes do not end the text here; they become U+0000 characters.
std::u16string decodeModifiedUtf8(std::string_view bytes) {
  return decodeModifiedUtf8({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                            false, false);
}

// On failure, out keeps the characters decoded before the bad sequence, so callers should use it
// only after true.
bool decodeWellFormedModifiedUtf8(std::string_view text, std::u16string* out) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t n = text.size();
  auto continuation = [&](std::size_t index) { return index < n && (bytes[index] & 0xC0) == 0x80; };
  for (std::size_t i = 0; i < n;) {
    const std::uint8_t b = bytes[i];
    char16_t c;
    if (b < 0x80) {
      if (b == 0) return false;
      c = b;
      i += 1;
    } else if ((b & 0xE0) == 0xC0) {
      if (!continuation(i + 1)) return false;
      c = static_cast<char16_t>((b & 0x1F) << 6 | (bytes[i + 1] & 0x3F));
      i += 2;
    } else if ((b & 0xF0) == 0xE0) {
      if (!continuation(i + 1) || !continuation(i + 2)) return false;
      c = static_cast<char16_t>((b & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F));
      i += 3;
    } else {
      // Reached by a stray continuation byte as a lead and by bytes from 0xF0 up.
      return false;
    }
    if (out) out->push_back(c);
  }
  return true;
}

std::int32_t encodeModifiedUtf8(std::u16string_view chars, std::uint8_t* buffer,
                                std::int32_t capacity) {
  if (capacity == 0) {
    // Starts at 1 to count the closing zero.
    std::int32_t needed = 1;
    for (char16_t c : chars) needed += encodedLength(c);
    return needed;
  }
  std::int32_t used = 0;
  for (char16_t c : chars) {
    std::int32_t length = encodedLength(c);
    // One byte stays reserved for the zero. With capacity 4 and two two-byte characters, the
    // second finds 1 byte left, so the first is kept and the answer is -1.
    if (length > capacity - 1 - used) {
      buffer[used] = 0;
      return -1;
    }
    if (length == 1) {
      buffer[used] = static_cast<std::uint8_t>(c);
    } else if (length == 2) {
      buffer[used] = static_cast<std::uint8_t>(0xC0 | c >> 6);
      buffer[used + 1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    } else {
      buffer[used] = static_cast<std::uint8_t>(0xE0 | c >> 12);
      buffer[used + 1] = static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F));
      buffer[used + 2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    }
    used += length;
  }
  buffer[used] = 0;
  return used + 1;
}

std::int32_t encodeLatin1(std::u16string_view chars, char* buffer, std::int32_t capacity) {
  const auto length = static_cast<std::int32_t>(chars.size());
  if (buffer == nullptr || capacity <= 0) return length + 1;
  // Five characters with capacity 4 give 3 copied, a zero at index 3 and the answer -1.
  std::int32_t copied = length < capacity - 1 ? length : capacity - 1;
  for (std::int32_t i = 0; i < copied; ++i) {
    char16_t c = chars[static_cast<std::size_t>(i)];
    // A zero character also becomes '?', so it cannot end the C string early.
    buffer[i] = c >= 1 && c <= 0xFF ? static_cast<char>(c) : '?';
  }
  buffer[copied] = 0;
  return copied < length ? -1 : length + 1;
}

}  // namespace brevanic::kernel
