#include "kernel/heap/kernel_roots.h"

namespace brevanic::kernel {

namespace {
Address slots[static_cast<unsigned>(KernelRoot::kCount)];
}  // namespace

Address& kernelRoot(KernelRoot root) { return slots[static_cast<unsigned>(root)]; }

std::span<Address> kernelRootSlots() { return slots; }

}  // namespace brevanic::kernel
