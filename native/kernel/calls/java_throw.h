// How kernel C++ code asks for a Java exception to be thrown: it throws a ThrowRequest as a
// C++ exception. The entry point that called into C++ catches it, creates the Java object
// (or takes the preallocated one) and makes it the pending exception of the thread.
#pragma once

namespace brevanic::kernel {

enum class ThrowableKind {
  kError,                         // java.lang.Error
  kIllegalArgumentException,      // java.lang.IllegalArgumentException
  kIllegalMonitorStateException,  // java.lang.IllegalMonitorStateException
  kIllegalThreadStateException,   // java.lang.IllegalThreadStateException
  kArrayStoreException,           // java.lang.ArrayStoreException
  kNegativeArraySizeException,    // java.lang.NegativeArraySizeException
  kOutOfMemoryError,              // a new java.lang.OutOfMemoryError
  kPreallocatedOutOfMemoryError,  // the heap's preallocated OutOfMemoryError
  kRuntimeException,              // java.lang.RuntimeException
};

struct ThrowRequest {
  ThrowableKind kind;
  const char* message;  // the exception's message, host text as throwNew's; nullptr for none
};

}  // namespace brevanic::kernel
