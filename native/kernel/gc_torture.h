// The collect torture mode, selected by the environment: BREVANIC_GC_TORTURE=collect runs
// the collector before every allocation, collect:N before every N-th, and verifies the
// heap and its roots after each of those collections.
#pragma once

#include <cstdint>

#include "kernel/garbage_collector.h"
#include "kernel/heap.h"

namespace brevanic::kernel {

inline constexpr const char* kGcTortureVariable = "BREVANIC_GC_TORTURE";

// The interval a value of the variable selects: 1 for "collect", N for "collect:N" (N a
// decimal number from 1 up); 0 for no value or any other.
std::uint32_t collectTortureInterval(const char* value);

// Applies the variable's setting to the heap and its collector; answers the interval.
std::uint32_t applyCollectTorture(Heap& heap, GarbageCollector& collector, const char* value);

}  // namespace brevanic::kernel
