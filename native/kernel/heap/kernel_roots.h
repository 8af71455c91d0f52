// The kernel root table: every C++ global that holds a Java reference lives in one of
// these slots. The collector marks from each non-zero slot and the compactor updates it.
// (Per-thread references live in the execution contexts: the pending exception, the
// anchors and call-in blocks.) The slots are the array brevanic_kernelRoots, which the
// monitor entries of compiled code (arm/entries.S) read the side table from.
#pragma once

#define BREVANIC_KERNEL_ROOT_LOCK_SIDE_TABLE 2

#ifndef __ASSEMBLER__
#include <cstdint>
#include <span>

#include "layout/memory_words.h"

namespace brevanic::kernel {

enum class KernelRoot : unsigned {
  kStackOverflowError,            // the preallocated StackOverflowMemoryError
  kIllegalMonitorStateException,  // the preallocated one, for unwinding
  // Object[] of the lock states of image objects
  kLockSideTable = BREVANIC_KERNEL_ROOT_LOCK_SIDE_TABLE,
  kCount,
};

Address& kernelRoot(KernelRoot root);
std::span<Address> kernelRootSlots();

extern "C" Address brevanic_kernelRoots[static_cast<unsigned>(KernelRoot::kCount)];

}  // namespace brevanic::kernel
#endif
