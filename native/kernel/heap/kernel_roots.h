// The kernel root table: every C++ global that holds a Java reference lives in one of
// these slots. The collector marks from each non-zero slot and the compactor updates it.
// (Per-thread references live in the execution contexts: the pending exception, the
// anchors and call-in blocks.)
#pragma once

#include <cstdint>
#include <span>

#include "layout/memory_words.h"

namespace brevanic::kernel {

enum class KernelRoot : unsigned {
  kStackOverflowError,            // the preallocated StackOverflowMemoryError
  kIllegalMonitorStateException,  // the preallocated one, for unwinding
  kLockSideTable,                 // Object[] of the lock states of image objects
  kCount,
};

Address& kernelRoot(KernelRoot root);
std::span<Address> kernelRootSlots();

}  // namespace brevanic::kernel
