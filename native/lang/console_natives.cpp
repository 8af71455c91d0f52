// ConsoleOutputStream.write and flush: the system console, which collects "[JAVA]" lines.
#include <cstdint>

#include "system/console.h"

// @native java.lang.ConsoleOutputStream.write (I)V
extern "C" void brevanic_lang_consoleWrite(std::uint32_t /*stream*/, std::int32_t byte) {
  brevanic::system::OPL_os_consoleWrite(byte);
}

// @native java.lang.ConsoleOutputStream.flush ()V
extern "C" void brevanic_lang_consoleFlush(std::uint32_t /*stream*/) {
  brevanic::system::OPL_os_consoleFlush();
}
