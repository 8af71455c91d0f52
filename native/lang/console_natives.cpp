// ConsoleOutputStream.write and flush: the system console, which collects "[JAVA]" lines.
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "system/console.h"

namespace k = brevanic::kernel;

// @native java.lang.ConsoleOutputStream.write (I)V
extern "C" k::NativeResult brevanic_lang_consoleWrite(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const std::int32_t byte = args.intAt(1);
    brevanic::system::OPL_os_consoleWrite(byte);
  });
}

// @native java.lang.ConsoleOutputStream.flush ()V
extern "C" k::NativeResult brevanic_lang_consoleFlush(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto&) {
    brevanic::system::OPL_os_consoleFlush();
  });
}
