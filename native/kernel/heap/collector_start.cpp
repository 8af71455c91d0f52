#include "kernel/heap/collector_start.h"

#include <cstdlib>
#include <string>

#include "kernel/heap/kernel_roots.h"
#include "system/fatal.h"

namespace brevanic::kernel {
namespace {

void heapFault(const std::string& fault) {
  std::u16string text = u"Heap verification failed: ";
  for (char c : fault) text += static_cast<char16_t>(static_cast<unsigned char>(c));
  system::OPL_os_fatalError(text);
}

}  // namespace

CollectorServices::CollectorServices(Kernel& kernel, const CollectorImage& image)
    : contextRoots_(kernel.codeMaps),
      collector_(*kernel.heap, roots_, image),
      compactor_(*kernel.heap, roots_) {
  roots_.addExactSlots(kernelRootSlots());
  roots_.addSource(contextRoots_);
  collector_.setFaultHandler(heapFault);
  compactor_.setFaultHandler(heapFault);
  kernel.heap->registerCollector(&collector_);
  kernel.heap->registerCompactor(&compactor_);
  kernel.roots = &roots_;
  torture_ = parseGcTorture(std::getenv(kGcTortureVariable));
  applyGcTorture(*kernel.heap, collector_, compactor_, torture_);
}

}  // namespace brevanic::kernel
