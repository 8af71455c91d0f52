/*
 * Checks the names and type descriptors found in a class file's text. Two helpers carry the work:
 * isName decodes the bytes and tests each character, while fieldType consumes one type and moves a
 * position past it. The descriptor checks also require that position to finish exactly at the end
 * of the text, so trailing characters are refused.
 */
#include <string>

#include "compiler/classfile/parser.h"
#include "kernel/strings/modified_utf8.h"

namespace brevanic::compiler::classfile {

namespace {

bool isNameChar(char16_t c, bool className) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c >= 192 || (className && (c == '.' || c == '/'));
}

bool isName(std::string_view bytes, bool className) {
  std::u16string chars;
  if (bytes.empty() || !kernel::decodeWellFormedModifiedUtf8(bytes, &chars)) return false;
  for (char16_t c : chars)
    if (!isNameChar(c, className)) return false;
  return true;
}

// Checks the field type starting at d[pos]; pos moves past it.
bool fieldType(std::string_view d, std::size_t& pos) {
  std::size_t dims = 0;
  while (pos < d.size() && d[pos] == '[') {
    ++pos;
    if (++dims > 255) return false;
  }
  // Brackets with no element type after them, such as "[[", are refused.
  if (pos >= d.size()) return false;
  switch (d[pos]) {
    case 'B': case 'C': case 'D': case 'F': case 'I': case 'J': case 'S': case 'Z':
      ++pos;
      return true;
    case 'L': {
      std::size_t end = d.find(';', pos);
      if (end == std::string_view::npos) return false;
      std::string_view name = d.substr(pos + 1, end - pos - 1);
      if (!isName(name, true)) return false;
      pos = end + 1;
      return true;
    }
  }
  // 'V' ends up here, so void is no field, parameter or element type; isValidMethodDescriptor
  // accepts it as a return type.
  return false;
}

}  // namespace

bool isValidSimpleName(std::string_view name) { return isName(name, false); }

bool isValidClassName(std::string_view name) {
  // Array classes are named by their descriptor, such as "[I".
  if (!name.empty() && name[0] == '[') return isValidFieldDescriptor(name);
  return isName(name, true);
}

bool isValidFieldDescriptor(std::string_view d) {
  std::size_t pos = 0;
  return fieldType(d, pos) && pos == d.size();
}

bool isValidMethodDescriptor(std::string_view d) {
  if (d.empty() || d[0] != '(') return false;
  std::size_t pos = 1;
  while (pos < d.size() && d[pos] != ')')
    if (!fieldType(d, pos)) return false;
  if (pos >= d.size()) return false;
  ++pos;
  if (pos < d.size() && d[pos] == 'V') return pos + 1 == d.size();
  return fieldType(d, pos) && pos == d.size();
}

}  // namespace brevanic::compiler::classfile
