#include "system/console.h"

#include <utility>

#include "system/debug_output.h"

namespace brevanic::system {

ConsoleWriter::ConsoleWriter(Output output)
    : output_(std::move(output)), line_{u'[', u'J', u'A', u'V', u'A', u']'} {}

void ConsoleWriter::write(int byte) {
  const char16_t unit = static_cast<unsigned char>(byte);
  line_[position_++] = unit;
  if (unit == u'\n' || position_ == kCapacity - 1) {
    line_[position_] = u'\0';
    output_(std::u16string_view(line_, position_));
    position_ = kPrefixLength;
  }
}

void OPL_os_consoleWrite(int byte) {
  static ConsoleWriter* const console = new ConsoleWriter(&writeDebugOutput);  // outlives exit
  console->write(byte);
}

}  // namespace brevanic::system
