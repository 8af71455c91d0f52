/*
 * Builds the texts of fatal errors and failed assertions, writes them to the debug output and ends
 * the process. Building is separate from ending, so a caller can have the text alone.
 */
#include "system/fatal.h"

#include <cstdlib>

#include "system/debug_output.h"
#include "system/text_conversion.h"

namespace brevanic::system {
namespace {

constexpr int kLatin1BufferSize = 1024;
constexpr size_t kMessageLimit = 1005;

void appendBytes(std::u16string& out, std::string_view bytes) {
  // Going through unsigned char makes byte 0xE9 U+00E9 and not a sign-extended U+FFE9.
  for (const char byte : bytes) out += static_cast<char16_t>(static_cast<unsigned char>(byte));
}

}  // namespace

std::u16string fatalErrorText(std::u16string_view message) {
  char latin1[kLatin1BufferSize];
  // A message over 1023 units is cut but still terminated, so the -1 result needs no check.
  OPL_str_utf16ToLatin1(message.data(), static_cast<int>(message.size()), latin1, kLatin1BufferSize);
  std::string_view bytes(latin1);
  if (bytes.size() > kMessageLimit) bytes = bytes.substr(0, kMessageLimit);
  std::u16string text = u"OPL_os_fatalError: ";
  appendBytes(text, bytes);
  return text;
}

void OPL_os_fatalError(std::u16string_view message) {
  writeDebugOutput(fatalErrorText(message));
  // _Exit runs no atexit handlers and no static destructors.
  std::_Exit(EXIT_FAILURE);
}

std::u16string assertionText(const char* file, int line, const char* expression) {
  std::u16string text = u"\r\n*** ASSERTION FAILED in ";
  appendBytes(text, file);
  text += u'(';
  appendBytes(text, std::to_string(line));
  text += u"):\r\n";
  appendBytes(text, expression);
  text += u"\r\n";
  return text;
}

void assertionFailed(const char* file, int line, const char* expression) {
  writeDebugOutput(assertionText(file, line, expression));
  __builtin_trap();
}

}  // namespace brevanic::system
