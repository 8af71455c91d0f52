/*
 * Builds linker symbols by mangling each name part byte by byte and joining the parts with "__"
 * behind a fixed prefix.
 */
#include "symbols.h"

#include <cctype>
#include <cstdio>

namespace brevanic::tools::image {

std::string mangle(std::string_view javaName) {
  std::string out;
  for (char c : javaName) {
    // A plain char may be negative, which isalnum does not accept; unsigned also keeps the hex
    // escape at two digits, so byte 0xC3 becomes "_xc3".
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      out += c;
      continue;
    }
    switch (c) {
      case '.': case '/': out += '_'; break;
      case '_': out += "_1"; break;
      case '$': out += "_2"; break;
      case '[': out += "_3"; break;
      case ';': out += "_4"; break;
      case '<': out += "_5"; break;
      case '>': out += "_6"; break;
      case '(': out += "_7"; break;
      case ')': out += "_8"; break;
      default: {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "_x%02x", u);
        out += buffer;
      }
    }
  }
  return out;
}

// The descriptor keeps overloads of one name apart. Class "A", name "<init>" and descriptor "()V"
// give "ci_m_A___5init_6___7_8V".
std::string methodSymbol(std::string_view className, std::string_view name,
                         std::string_view descriptor) {
  return "ci_m_" + mangle(className) + "__" + mangle(name) + "__" + mangle(descriptor);
}

std::string nativeSymbol(std::string_view className, std::string_view name,
                         std::string_view descriptor) {
  return "native_" + mangle(className) + "__" + mangle(name) + "__" + mangle(descriptor);
}

}  // namespace brevanic::tools::image
