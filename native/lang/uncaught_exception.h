// What becomes of an exception that leaves the outermost frame of a class-level thread.
// With an application manager registered (VMGlobals.setApplicationManager) it goes to the
// manager's hook, which only enters and leaves the manager's monitor; without one its
// stack trace goes to System.err (Throwable.printStackTrace). An exception that either
// raises in turn is dropped; the thread ends either way.
#pragma once

#include "kernel/threads/execution_context.h"
#include "layout/memory_words.h"

namespace brevanic::lang {

void reportUncaughtException(kernel::ExecutionContext& context, kernel::Address throwable);

// Throwable.printStackTrace of the throwable, whether or not a manager is registered.
void printStackTrace(kernel::ExecutionContext& context, kernel::Address throwable);

}  // namespace brevanic::lang
