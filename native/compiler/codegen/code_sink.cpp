/*
 * Routes a data write to the sink's byte, half or word method by size, keeping the low bits of the
 * value.
 */
#include "compiler/codegen/code_sink.h"

#include <string>

#include "system/fatal.h"

namespace brevanic::codegen {

void CodeSink::writeData(uint32_t location, uint32_t value, uint32_t size) {
  switch (size) {
    case 1: return writeByte(location, uint8_t(value));
    case 2: return writeHalf(location, uint16_t(value));
    case 4: return writeWord(location, value);
  }
  std::u16string message = u"writeData, size not supported: ";
  // Decimal digits are ASCII, so widening each char gives valid UTF-16.
  for (char c : std::to_string(size)) message += char16_t(c);
  system::OPL_os_fatalError(message);
}

}  // namespace brevanic::codegen
