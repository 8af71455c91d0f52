// The kernel side of java.lang.System.gc, Runtime.gc, Runtime.freeMemory and
// Runtime.totalMemory, for the natives to bind.
#pragma once

#include <cstdint>

#include "kernel/heap/heap.h"

namespace brevanic::kernel {

// System.gc and Runtime.gc: runs the registered collector.
inline void systemGc(Heap& heap) { heap.runCollector(); }

// Runtime.freeMemory: the heap's size less the bytes in use.
inline std::int64_t runtimeFreeMemory(const Heap& heap) { return heap.freeBytes(); }

// Runtime.totalMemory: the heap's size.
inline std::int64_t runtimeTotalMemory(const Heap& heap) { return heap.totalBytes(); }

}  // namespace brevanic::kernel
