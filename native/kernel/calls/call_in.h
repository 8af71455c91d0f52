// Calls from C++ into compiled code (ARM runtime only). The call-in starts a new frame
// chain (fp = 0) on the thread's Java stack, below the innermost stretch, and leaves a
// call-in record on its kernel stack; an exception that escapes the called code comes
// back as a value, never by unwinding C++ frames.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "kernel/threads/execution_context.h"

namespace brevanic::kernel {

extern "C" void brevanic_callJava(ExecutionContext* context, JavaCall* call);

// Calls `code` with up to four argument words in r0-r3; the answer holds the result or
// the thrown exception.
JavaCall callJava(ExecutionContext& context, Address code,
                  std::initializer_list<std::uint32_t> args = {});

}  // namespace brevanic::kernel
