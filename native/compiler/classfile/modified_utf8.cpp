/*
 * Decodes modified UTF-8 into UTF-16 code units, checking the form byte by byte; with a null out
 * it is a pure check.
 */
#include "compiler/classfile/modified_utf8.h"

namespace brevanic::compiler::classfile {

// Units are appended to out, and those decoded before a bad byte stay there on failure.
bool decodeModifiedUtf8(std::string_view bytes, std::u16string* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    unsigned c = p[i];
    char16_t unit;
    if (c < 0x80) {
      // A raw zero byte is refused; zero is accepted in its two-byte form, C0 80.
      if (c == 0) return false;
      unit = c;
      i += 1;
    } else if ((c & 0xE0) == 0xC0) {
      if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80) return false;
      // C3 A9 gives 3 << 6 | 0x29, which is 0xE9.
      unit = static_cast<char16_t>((c & 0x1F) << 6 | (p[i + 1] & 0x3F));
      i += 2;
    } else if ((c & 0xF0) == 0xE0) {
      if (i + 2 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) return false;
      unit = static_cast<char16_t>((c & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F));
      i += 3;
    } else {
      return false;
    }
    if (out) out->push_back(unit);
  }
  return true;
}

}  // namespace brevanic::compiler::classfile
