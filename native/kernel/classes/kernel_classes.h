// The classes the kernel itself instantiates or tests against, the heap it allocates from
// and the code maps of compiled code. Start-up fills them in from the class image; tests
// from their own class records.
#pragma once

#include <string_view>

#include "codemap/code_map.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

class Heap;
class RootSet;
struct ExecutionContext;

struct KernelClasses {
  Address nullPointerException = 0;
  Address arithmeticException = 0;
  Address arrayIndexOutOfBoundsException = 0;
  Address arrayStoreException = 0;
  Address classCastException = 0;
  Address error = 0;  // java.lang.Error
  Address noClassDefFoundError = 0;
  Address negativeArraySizeException = 0;
  Address outOfMemoryError = 0;
  Address runtimeException = 0;
  Address illegalArgumentException = 0;
  Address illegalMonitorStateException = 0;
  Address illegalThreadStateException = 0;
  Address stackOverflowMemoryError = 0;
  Address lockRecord = 0;
  Address vmThread = 0;
  Address waitableEvent = 0;  // pinned, with its own LockRecord
  Address byteArray = 0;  // byte[], the class of Java stacks
  Address stackTraceRecord = 0;
  Address string = 0;        // java.lang.String
  Address charArray = 0;     // char[]
  Address vmStartup = 0;     // the start-up object's class: never copied
  Address stringIndexOutOfBoundsException = 0;  // the natives' runtime error codes
  Address indexOutOfBoundsException = 0;
  Address ioException = 0;  // java.io.IOException
};

struct Kernel {
  Heap* heap = nullptr;
  Address imageHeader = 0;  // the class image's ImageHeader
  RootSet* roots = nullptr;  // the collector's root set, for Handles
  KernelClasses classes;
  codemap::CodeMap codeMaps;
  // The class of a name with '.' separators visible to the current loader, or 0 (the
  // class tables' lookup; natives throwing by name use it).
  Address (*lookupClass)(std::u16string_view name) = nullptr;
  // Throws the error a class of that name failed to load with, when one did (classes
  // loaded at run time keep it); returns otherwise.
  void (*throwLoadError)(std::u16string_view name) = nullptr;
  // Exception tracing ("-Xexcept"): reports an exception that compiled code throws or
  // traps before it is dispatched (throwHook); null while tracing is off.
  void (*throwReporter)(ExecutionContext& context, Address throwable) = nullptr;
  // The static of String that holds the run-time intern table, or 0 (findInterned).
  Address runtimeInternTableSlot = 0;
};

// The process's kernel.
Kernel& kernel();

}  // namespace brevanic::kernel
