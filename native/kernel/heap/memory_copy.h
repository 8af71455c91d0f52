// The kernel's copy and zero-fill routines, used by the allocator, System.arraycopy and the
// static array initialisers.
#pragma once

#include <cstdint>

namespace brevanic::kernel {

// Copies `count` bytes from the lowest address up; any alignment.
void copyForward(const void* source, void* destination, std::uint32_t count);

// Copies `count` bytes from the highest address down, for overlapping moves towards
// higher addresses; any alignment.
void copyBackward(const void* source, void* destination, std::uint32_t count);

// Clears `count` bytes.
void zeroFill(void* address, std::uint32_t count);

}  // namespace brevanic::kernel
