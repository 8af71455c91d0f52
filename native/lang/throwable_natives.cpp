// Throwable's stack trace: the captured code addresses and the method each lies in.
#include <cstdint>
#include <optional>
#include <string>

#include "kernel/calls/native_call.h"
#include "kernel/strings/native_strings.h"
#include "lang/frame_description.h"

namespace k = brevanic::kernel;

// @native java.lang.Throwable.stackTraceElement (I)I
extern "C" k::NativeResult brevanic_lang_stackTraceElement(k::NativeWords words) {
  // Two words arrive: the receiver in word 0 and the index in word 1. describeFrame takes one
  // word, its int argument, and has no receiver.
  return k::nativeCall<2>(words, [](const auto& args) -> k::Address {
    const k::Address throwable = args.referenceAt(0);
    const std::int32_t i = args.intAt(1);
    // The code address reaches Java as a plain int, the form describeFrame accepts.
    return k::stackTraceElement(throwable, i);
  });
}

// @native java.lang.Throwable.describeFrame (I)Ljava/lang/String;
extern "C" k::NativeResult brevanic_lang_describeFrame(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) -> k::Address {
    const k::Address address = args.referenceAt(0);
    const std::optional<std::u16string> description = brevanic::lang::describeCodeAddress(address);
    // An address without a description gives a null String, not an exception.
    return description ? k::newString(*description) : 0;
  });
}
