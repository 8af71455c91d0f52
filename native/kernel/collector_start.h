// The collector as the VM starts it: a root set holding the kernel root table and the
// running thread's execution context, the collector registered with the kernel's heap, and
// the torture mode that BREVANIC_GC_TORTURE selects. It lives as long as the heap.
#pragma once

#include "kernel/context_roots.h"
#include "kernel/garbage_collector.h"
#include "kernel/gc_roots.h"
#include "kernel/kernel_classes.h"

namespace brevanic::kernel {

class CollectorServices {
 public:
  // `kernel.heap` must be initialised. Sets `kernel.roots`.
  CollectorServices(Kernel& kernel, const CollectorImage& image);
  CollectorServices(const CollectorServices&) = delete;
  CollectorServices& operator=(const CollectorServices&) = delete;

  RootSet& roots() { return roots_; }
  GarbageCollector& collector() { return collector_; }
  // The collect torture interval in force (0: off).
  std::uint32_t tortureInterval() const { return tortureInterval_; }

 private:
  RootSet roots_;
  RunningContextRoots contextRoots_;
  GarbageCollector collector_;
  std::uint32_t tortureInterval_;
};

}  // namespace brevanic::kernel
