// Exception tracing ("-Xexcept" on the command line): every exception that compiled code
// throws or traps is reported on the console before it is dispatched, as "\nThrowing "
// followed by its stack trace as printStackTrace prints it.
#pragma once

#include "kernel/threads/execution_context.h"
#include "layout/memory_words.h"

namespace brevanic::lang {

// The kernel's throw reporter while tracing is on.
void traceThrow(kernel::ExecutionContext& context, kernel::Address throwable);

}  // namespace brevanic::lang
