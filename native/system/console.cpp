/*
 * Gathers output bytes behind a prefix in a line buffer and hands them on at a line feed, when the
 * buffer is full or on a flush. The process's console is made on first use. Whole-line messages
 * bypass the buffer, so they flush it first to keep the output in order.
 */
#include "system/console.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "system/debug_output.h"
#include "system/text_conversion.h"

namespace brevanic::system {

ConsoleWriter::ConsoleWriter(Output output)
    : output_(std::move(output)), line_{u'[', u'J', u'A', u'V', u'A', u']'} {}

void ConsoleWriter::write(int byte) {
  const char16_t unit = static_cast<unsigned char>(byte);
  line_[position_++] = unit;
  // The last unit is kept for the zero: 6 prefix units and 505 bytes make 511.
  if (unit == u'\n' || position_ == kCapacity - 1) flush();
}

void ConsoleWriter::flush() {
  if (position_ == kPrefixLength) return;
  line_[position_] = u'\0';
  output_(std::u16string_view(line_, position_));
  position_ = kPrefixLength;
}

namespace {

ConsoleWriter& processConsole() {
  static ConsoleWriter* const console = [] {
    auto* writer = new ConsoleWriter(&writeDebugOutput);  // outlives exit
    std::atexit([] { OPL_os_consoleFlush(); });
    return writer;
  }();
  return *console;
}

}  // namespace

void OPL_os_consoleWrite(int byte) { processConsole().write(byte); }

void OPL_os_consoleFlush() { processConsole().flush(); }

void OPL_os_consoleLine(std::u16string_view text) {
  OPL_os_consoleFlush();
  std::u16string line = u"[JAVA]";
  line += text;
  line += u'\n';
  writeDebugOutput(line);
}

void OPL_os_consoleLine(std::string_view utf8) { OPL_os_consoleLine(utf8ToUtf16Replacing(utf8)); }

}  // namespace brevanic::system
