/*
 * Turns UTF-16 characters into GSM codes and back through two tables, and moves those codes in and
 * out of a packed bit stream. A sender maps each character to one or two septets and then packs
 * them; a reader unpacks first and maps the codes afterwards. Both packing functions place septet
 * n at bit 7n, low bits first, so a starting septet above zero leaves the front of the same bytes
 * to a header.
 */
#include "wma/gsm_alphabet.h"

namespace brevanic::wma {

namespace {

// The default alphabet, code by code; 27 is the escape.
constexpr char16_t kDefault[128] = {
    u'@', u'£', u'$', u'¥', u'è', u'é', u'ù', u'ì', u'ò', u'Ç', u'\n', u'Ø', u'ø', u'\r', u'Å', u'å',
    u'Δ', u'_', u'Φ', u'Γ', u'Λ', u'Ω', u'Π', u'Ψ', u'Σ', u'Θ', u'Ξ', u'\x1b', u'Æ', u'æ', u'ß', u'É',
    u' ', u'!', u'"', u'#', u'¤', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'¡', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'Ä', u'Ö', u'Ñ', u'Ü', u'§',
    u'¿', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'ä', u'ö', u'ñ', u'ü', u'à',
};

struct Extension {
  std::uint8_t code;
  char16_t character;
};
constexpr Extension kExtension[] = {
    {10, u'\f'}, {20, u'^'}, {40, u'{'}, {41, u'}'}, {47, u'\\'},
    {60, u'['},  {61, u'~'}, {62, u']'}, {64, u'|'}, {101, u'€'},
};

}  // namespace

int gsmSeptetsOf(char16_t c, std::uint8_t out[2]) {
  for (std::uint8_t code = 0; code < 128; ++code) {
    // The escape's own slot is passed over, so U+001B in a text ends as '?' and cannot turn the
    // character after it into an extension code.
    if (code != kGsmEscape && kDefault[code] == c) {
      out[0] = code;
      return 1;
    }
  }
  for (const Extension& e : kExtension) {
    if (e.character == c) {
      out[0] = kGsmEscape;
      out[1] = e.code;
      return 2;
    }
  }
  out[0] = '?';
  return 1;
}

std::u16string gsmDecode(const std::vector<std::uint8_t>& septets) {
  std::u16string text;
  for (std::size_t i = 0; i < septets.size(); ++i) {
    const std::uint8_t code = septets[i] & 0x7f;
    if (code != kGsmEscape) {
      text += kDefault[code];
      continue;
    }
    if (++i == septets.size()) break;
    const std::uint8_t escaped = septets[i] & 0x7f;
    char16_t c = kDefault[escaped];
    for (const Extension& e : kExtension) {
      if (e.code == escaped) c = e.character;
    }
    // Escape followed by escape matches no extension entry and would yield the table's U+001B, so
    // it reads as a space.
    text += c == u'\x1b' ? u' ' : c;
  }
  return text;
}

void packSeptets(const std::vector<std::uint8_t>& septets, std::size_t firstSeptet,
                 std::vector<std::uint8_t>& out) {
  for (std::size_t i = 0; i < septets.size(); ++i) {
    const std::size_t bit = (firstSeptet + i) * 7;
    const std::size_t byte = bit / 8;
    const unsigned shift = bit % 8;
    const unsigned value = septets[i] & 0x7fu;
    // Bits are only ORed in, so the bytes the septets land on must be zero beforehand. Septet 1
    // starts at bit 7: one bit goes to the top of byte 0, the other six to byte 1.
    out[byte] |= static_cast<std::uint8_t>(value << shift);
    // At shift 0 or 1 the septet ends within its byte. Septet 159 starts at bit 1113, byte 139
    // with shift 1, so 160 septets never touch a byte 140.
    if (shift > 1) out[byte + 1] |= static_cast<std::uint8_t>(value >> (8 - shift));
  }
}

std::vector<std::uint8_t> unpackSeptets(const std::uint8_t* data, std::size_t firstSeptet,
                                        std::size_t count) {
  std::vector<std::uint8_t> septets;
  // The count is an end position measured from the start of the data, not the number returned:
  // from 8 with count 10 gives two septets.
  for (std::size_t i = firstSeptet; i < count; ++i) {
    const std::size_t bit = i * 7;
    const std::size_t byte = bit / 8;
    const unsigned shift = bit % 8;
    unsigned value = data[byte] >> shift;
    if (shift > 1) value |= static_cast<unsigned>(data[byte + 1]) << (8 - shift);
    septets.push_back(static_cast<std::uint8_t>(value & 0x7f));
  }
  return septets;
}

}  // namespace brevanic::wma
