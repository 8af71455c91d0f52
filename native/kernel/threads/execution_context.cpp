#include "kernel/threads/execution_context.h"

#include <sys/mman.h>
#include <unistd.h>

#include "kernel/classes/kernel_classes.h"
#include "system/fatal.h"

namespace brevanic::kernel {

ExecutionContext* brevanic_currentContext = nullptr;

namespace {
// A namespace-scope object: a function-local static would pay for its guard (a memory
// barrier on this architecture) at every use.
Kernel processKernel;
}  // namespace

Kernel& kernel() { return processKernel; }

void takeStackReserve(ExecutionContext& context) {
  if (context.reserveDepth++ != 0) return;
  if (context.stackLimit == 0) {
    system::OPL_os_fatalError(u"useRuntimeReservedStackSpace when stackLimit is 0");
  }
  context.stackLimit -= kStackReserveBytes;
}

void releaseStackReserve(ExecutionContext& context) {
  if (context.reserveDepth == 0) return;
  if (--context.reserveDepth == 0) context.stackLimit += kStackReserveBytes;
}

KernelStack::KernelStack(std::uint32_t bytes) {
  auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t usable = (bytes + page - 1) / page * page;
  mappingBytes_ = usable + page;
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_32BIT
  flags |= MAP_32BIT;
#endif
  mapping_ = mmap(nullptr, mappingBytes_, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (mapping_ == MAP_FAILED) system::OPL_os_fatalError(u"No memory for a kernel stack");
  // The lowest page is the guard: an overflow faults instead of running into other memory.
  mprotect(mapping_, page, PROT_NONE);
  low_ = addressOf(mapping_) + static_cast<Address>(page);
  high_ = low_ + static_cast<Address>(usable);
}

KernelStack::~KernelStack() { munmap(mapping_, mappingBytes_); }

void KernelStack::attach(ExecutionContext& context) const {
  context.kernelStackLow = low_;
  context.kernelStackHigh = high_;
  context.kernelPosition = high_;
}

}  // namespace brevanic::kernel
