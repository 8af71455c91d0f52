// Creating the exceptions the kernel raises and capturing stack traces.
//
// Kernel C++ raises a Java exception by throwing JavaThrow (an existing Throwable) or
// ThrowRequest (kernel/calls/java_throw.h, a kind and message); the entry that called into C++
// turns either into the thread's pending exception (pendingFromCurrentException).
#pragma once

#include <cstdint>

#include "kernel/calls/java_throw.h"
#include "kernel/threads/execution_context.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

struct JavaThrow {
  Address throwable;
};

[[noreturn]] void throwJava(Address throwable);

// Trap kinds: the first argument of throwTrap.
enum TrapKind : std::uint32_t {
  kTrapNullPointer = 0,      // NullPointerException
  kTrapArithmetic = 1,       // ArithmeticException
  kTrapArrayIndex = 2,       // ArrayIndexOutOfBoundsException
  kTrapError = 3,            // java.lang.Error
  kTrapMissingMethod = 5,    // java.lang.Error: missing interface method, explicit traps
  kTrapClassCast = 6,        // ClassCastException
  kTrapNoClassDef = 7,       // NoClassDefFoundError
  kTrapStringIndex = 8,      // StringIndexOutOfBoundsException
};

// A new instance of the class without a message; the preallocated OutOfMemoryError when
// memory is exhausted.
Address newException(Address classRecord);

// The exception of a trap kind, with its stack trace taken from code address `pc` in
// frame `frame`. Unknown kinds are a fatal VM error "unknown exception type".
Address newTrapException(std::uint32_t kind, Address pc, Address frame);

// The exception a ThrowRequest asks for, its message (Latin-1 text) as its detail message.
Address exceptionFor(const ThrowRequest& request);

// The trap's exception at the place of the innermost anchor (the compiled code that
// called the kernel).
Address trapExceptionAtAnchor(std::uint32_t kind);

// Raises trapExceptionAtAnchor(kind).
[[noreturn]] void raiseTrap(std::uint32_t kind);

// Stores the trace into the throwable: `pc` first, then the return address - 1 of every
// caller, through the enclosing stretches of the chain; four per StackTraceRecord.
void captureStackTrace(Address throwable, Address pc, Address frame);

// The allocator's hook for Throwable classes: the trace from the compiled code that
// performs the allocation (the innermost anchor), or none when C++ allocates alone.
void recordThrowPoint(Address throwable);

// Runs before the dispatch of an exception that compiled code throws or traps: clears the
// result words of the thread's waitable event and cancels its asynchronous native call
// (cancelAsyncCall); with tracing on, the kernel's throw
// reporter reports the exception, unless it is the preallocated OutOfMemoryError or the
// report itself raised it. Answers the throwable, which the report may have moved.
Address throwHook(ExecutionContext& context, Address throwable);

// The n-th captured code address; 0 beyond the end.
Address stackTraceElement(Address throwable, std::int32_t n);

// Creates the preallocated StackOverflowMemoryError and IllegalMonitorStateException.
void preallocateErrors();

// Inside a catch block: makes the caught JavaThrow or ThrowRequest the context's pending
// exception. Anything else is a kernel fault: the fatal error "C++ exception in a runtime
// entry".
void pendingFromCurrentException(ExecutionContext& context);

// Runs `body` and turns a Java exception it raises into the pending exception.
template <class Body>
auto guardedEntry(ExecutionContext& context, Body body) -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    pendingFromCurrentException(context);
    return decltype(body())();
  }
}

}  // namespace brevanic::kernel
