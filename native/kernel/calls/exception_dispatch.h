// Exception dispatch: the walk from the place of a throw through the frames of compiled
// code to the handler that catches the exception.
#pragma once

#include "kernel/threads/execution_context.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

// The handler of the method's exception table at `table` for an exception of class
// `exceptionClass` thrown at code address `pc`, or 0.
Address findHandler(Address table, Address pc, Address exceptionClass);

// Dispatches `exception` from the compiled code of the innermost anchor (the chain's
// head) and answers the chain record to resume, already unlinked:
// - the anchor itself, rewritten to enter the handler with every register taken from it:
//   r4-r9 from the slots the walk tracked, fp the handler's frame, sp that frame's sp at
//   its call, r0 the exception, pc the handler;
// - or, when the exception leaves the stretch (the outermost frame has fp 0), the
//   call-in record that started it, with the exception stored in its JavaCall block.
// Synchronized frames passed on the way release their monitor. An exception that leaves
// a stretch no call-in started is a fatal VM error "Uncaught exception".
Address dispatchException(ExecutionContext& context, Address exception);

}  // namespace brevanic::kernel
