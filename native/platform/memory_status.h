// How much physical memory the system has available, in bytes: "MemAvailable" of
// /proc/meminfo, or -1 when it cannot be read. The environment variable
// BREVANIC_AVAILABLE_MEMORY (decimal bytes) replaces the figure, for tests.
#pragma once

#include <cstdint>
#include <string_view>

namespace brevanic::platform {

int64_t available_physical_memory();

// The "MemAvailable" figure of a /proc/meminfo text, in bytes (a figure too large for the
// bytes counts as the most there can be); -1 when the line is missing, holds no number or
// a negative one.
int64_t available_memory_in(std::string_view meminfo);

}  // namespace brevanic::platform
