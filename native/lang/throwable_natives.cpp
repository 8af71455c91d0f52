// Throwable's stack trace: the captured code addresses and the method each lies in.
#include <cstdint>
#include <optional>
#include <string>

#include "kernel/calls/exception_support.h"
#include "kernel/strings/native_strings.h"
#include "lang/frame_description.h"

namespace k = brevanic::kernel;

// @native java.lang.Throwable.stackTraceElement (I)I
extern "C" k::Address brevanic_lang_stackTraceElement(k::Address throwable, std::int32_t i) {
  return k::stackTraceElement(throwable, i);
}

// @native java.lang.Throwable.describeFrame (I)Ljava/lang/String;
extern "C" k::Address brevanic_lang_describeFrame(k::Address address) {
  return k::guardedEntry(k::currentContext(), [address]() -> k::Address {
    const std::optional<std::u16string> description = brevanic::lang::describeCodeAddress(address);
    return description ? k::newString(*description) : 0;
  });
}
