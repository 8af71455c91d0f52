// Class initialisation before the first active use of a class.
#pragma once

#include "kernel/threads/execution_context.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

// Runs the superclass's and then the class's static initialiser once, holding the class
// record's monitor. An initialiser that throws marks the class failed; an Error passes,
// any other exception becomes a new java.lang.Error; a failed class raises
// NoClassDefFoundError from then on, but for a platform class initialised on first use,
// whose next use runs its initialiser again. Raises JavaThrow.
void ensureInitialized(ExecutionContext& context, Address classRecord);

}  // namespace brevanic::kernel
