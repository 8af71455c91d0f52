/*
 * Defines the root slots, zero at start, and gives access to one slot or the whole table.
 */
#include "kernel/heap/kernel_roots.h"

namespace brevanic::kernel {

Address brevanic_kernelRoots[static_cast<unsigned>(KernelRoot::kCount)] = {};

Address& kernelRoot(KernelRoot root) { return brevanic_kernelRoots[static_cast<unsigned>(root)]; }

std::span<Address> kernelRootSlots() { return brevanic_kernelRoots; }

}  // namespace brevanic::kernel
