// The console writer behind System.out and System.err.
//
// Bytes are collected into debug-output lines that start with "[JAVA]": a line ends after a
// line feed, which it includes, or once it holds 505 bytes. Each byte shows as the character
// of the same value (Latin-1). A flush writes the line collected so far as a line of its own
// (without a line feed); the process's console is flushed when the process ends. Used from
// the VM thread only (and at the process's end).
#pragma once

#include <functional>
#include <string_view>

namespace brevanic::system {

class ConsoleWriter {
 public:
  using Output = std::function<void(std::u16string_view line)>;

  explicit ConsoleWriter(Output output);

  // Adds the low 8 bits of the value to the current line.
  void write(int byte);
  // Writes the current line when it holds anything; the next byte starts a new one.
  void flush();

 private:
  static constexpr int kCapacity = 512;
  static constexpr int kPrefixLength = 6;

  Output output_;
  char16_t line_[kCapacity];
  int position_ = kPrefixLength;
};

// The process's console, writing to the debug output.
void OPL_os_consoleWrite(int byte);
void OPL_os_consoleFlush();

// A whole line of the platform's own on the process's console (a warning that may name what a
// suite or a peer gave): the pending line first, then "[JAVA]", the text and a line feed as
// one piece of the debug output, which writes it in UTF-8, every character as itself (bytes
// written one by one show as Latin-1). The UTF-8 form takes each stretch that is not UTF-8 as
// one U+FFFD.
void OPL_os_consoleLine(std::u16string_view text);
void OPL_os_consoleLine(std::string_view utf8);

}  // namespace brevanic::system
