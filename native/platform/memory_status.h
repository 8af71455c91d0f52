// How much physical memory the system has available, in bytes: "MemAvailable" of
// /proc/meminfo, or -1 when it cannot be read. The environment variable
// BREVANIC_AVAILABLE_MEMORY (decimal bytes) replaces the figure, for tests.
#pragma once

#include <cstdint>

namespace brevanic::platform {

int64_t available_physical_memory();

}  // namespace brevanic::platform
