// The torture modes, selected by the environment variable BREVANIC_GC_TORTURE:
//   collect[:N]  the collector runs before every (N-th) creation of an object or array;
//   compact[:N]  the collector and then the compactor run there;
//   move[:N]     as compact, and each compaction first puts the segment holding the most
//                movable bytes last, so its objects move into another segment (the runtime
//                adds a second segment as large as the heap for it).
// The heap and its roots are verified after each collection and compaction, and free
// memory is poisoned after each compaction.
#pragma once

#include <cstdint>

#include "kernel/heap/compactor.h"
#include "kernel/heap/garbage_collector.h"
#include "kernel/heap/heap.h"

namespace brevanic::kernel {

inline constexpr const char* kGcTortureVariable = "BREVANIC_GC_TORTURE";

enum class GcTortureMode : std::uint8_t { kOff, kCollect, kCompact, kMove };

struct GcTorture {
  GcTortureMode mode = GcTortureMode::kOff;
  std::uint32_t interval = 0;  // 0 when off
};

// The setting a value of the variable selects: a mode name alone means every allocation,
// with ":N" (N a decimal number from 1 up) every N-th; anything else is off.
GcTorture parseGcTorture(const char* value);

// Applies the setting to the heap and its services; the compactor must be registered with
// the heap for the compact and move modes to reach it.
void applyGcTorture(Heap& heap, GarbageCollector& collector, Compactor& compactor,
                    const GcTorture& torture);

}  // namespace brevanic::kernel
