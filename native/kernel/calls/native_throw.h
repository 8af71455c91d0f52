// How natives throw. Two forms:
//
// - Pending: the exception becomes the thread's pending exception and the native returns
//   normally (its result is then ignored). Natives that hold resources use this form.
// - At once: a C++ exception (JavaThrow) that leaves the native; the wrapper every native
//   runs in (guardedEntry, kernel/calls/exception_support.h) makes it pending, and class code
//   sees it at the call of the native.
//
// A class name that names no Throwable class never passes silently: the exception thrown
// is then a RuntimeException whose message is the name (and ": " and the message, when
// there is one).
#pragma once

#include <cstdint>
#include <string>

#include "layout/memory_words.h"

namespace brevanic::kernel {

// Runtime error codes of natives.
enum RuntimeErrorCode : std::int32_t {
  kErrorNullPointer = 0,                  // NullPointerException
  kErrorArrayIndexOutOfBounds = 1,        // ArrayIndexOutOfBoundsException
  kErrorStringIndexOutOfBounds = 16,      // StringIndexOutOfBoundsException
  kErrorIllegalArgument = 17,             // IllegalArgumentException
  kErrorOutOfMemory = 18,                 // the preallocated OutOfMemoryError
  kErrorIO = 19,                          // java.io.IOException
  kErrorIndexOutOfBounds = 20,            // IndexOutOfBoundsException
};

// The exception of a code, without message; codes outside the table give an Error.
Address exceptionForCode(std::int32_t code);

// A new instance of the named class (either '.' or '/' separators) with the message (or
// none), or the RuntimeException described above.
Address exceptionByName(std::u16string_view name, Address message);

// Throws at once.
[[noreturn]] void throwByCode(std::int32_t code);
[[noreturn]] void throwObject(Address throwable);
// `name` is a zero-terminated class name (modified UTF-8). `message`, when not null, is
// host text (kernel/strings/native_strings.h, hostTextCharacters): a path, a file name or a
// system error text in it arrives whole, and bytes that are not UTF-8 become U+FFFD, never a
// lost message. A message of class-file text (modified UTF-8) goes through
// exceptionByName with its own String instead.
[[noreturn]] void throwNew(const char* name, const char* message);

// Pending form: makes the exception of the named class pending. Answers 0, or -1 when
// the name named no Throwable class (the RuntimeException is pending then).
std::int32_t throwNewByName(Address nameString, Address message);

}  // namespace brevanic::kernel
