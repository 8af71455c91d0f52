/*
 * Turns an entry's fields into one line of text and back. encodeLine escapes byte by byte;
 * decodeLine splits at the raw commas first and only then has decodeField undo the escapes, so an
 * escaped comma never counts as a separator.
 */
#include "push/push_record.h"

namespace brevanic::push {

namespace {

// Bytes of 0x80 and above pass unescaped, so UTF-8 text stays as it is.
bool needsEscape(unsigned char c) { return c == '%' || c == ',' || c < 0x20 || c == 0x7F; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The field's bytes with its escapes decoded; nothing for a broken escape or a raw control.
std::optional<std::string> decodeField(std::string_view text) {
  std::string field;
  field.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (c != '%') {
      field += static_cast<char>(c);
      continue;
    }
    // Both digits must lie inside the field: "%2" has size 2 and fails at i = 0, while "%2C" has
    // size 3 and gives 2 << 4 | 12 = 44, a comma.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    field += static_cast<char>(high << 4 | low);
    i += 2;
  }
  return field;
}

}  // namespace

std::string encodeLine(const Fields& fields) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line = "P";
  for (int n = 0; n < kFieldCount; ++n) {
    if (n > 0) line += ',';
    for (const char c : fields[static_cast<std::size_t>(n)]) {
      const auto byte = static_cast<unsigned char>(c);
      if (!needsEscape(byte)) {
        line += c;
        continue;
      }
      line += '%';
      line += kHex[byte >> 4];
      line += kHex[byte & 0xF];
    }
  }
  line += '\n';
  return line;
}

std::optional<Fields> decodeLine(std::string_view line) {
  if (line.empty() || line[0] != 'P') return std::nullopt;
  line.remove_prefix(1);
  Fields fields;
  for (int n = 0; n < kFieldCount; ++n) {
    const std::size_t comma = line.find(',');
    const bool last = n == kFieldCount - 1;
    // The first four fields must each end at a comma and the fifth must have none after it, so
    // exactly four commas pass.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    std::optional<std::string> field = decodeField(line.substr(0, comma));
    if (!field) return std::nullopt;
    fields[static_cast<std::size_t>(n)] = std::move(*field);
    if (!last) line.remove_prefix(comma + 1);
  }
  return fields;
}

}  // namespace brevanic::push
