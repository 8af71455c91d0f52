// The collector and the compactor as the VM starts them: a root set holding the kernel
// root table and the running thread's execution context, both services registered with
// the kernel's heap, and the torture mode that BREVANIC_GC_TORTURE selects. It lives as
// long as the heap.
#pragma once

#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/compactor.h"
#include "kernel/heap/context_roots.h"
#include "kernel/heap/garbage_collector.h"
#include "kernel/heap/gc_roots.h"
#include "kernel/heap/gc_torture.h"

namespace brevanic::kernel {

class CollectorServices {
 public:
  // `kernel.heap` must be initialised. Sets `kernel.roots`.
  CollectorServices(Kernel& kernel, const CollectorImage& image);
  CollectorServices(const CollectorServices&) = delete;
  CollectorServices& operator=(const CollectorServices&) = delete;

  RootSet& roots() { return roots_; }
  GarbageCollector& collector() { return collector_; }
  Compactor& compactor() { return compactor_; }
  // The torture mode in force.
  const GcTorture& torture() const { return torture_; }

 private:
  RootSet roots_;
  RunningContextRoots contextRoots_;
  GarbageCollector collector_;
  Compactor compactor_;
  GcTorture torture_;
};

}  // namespace brevanic::kernel
