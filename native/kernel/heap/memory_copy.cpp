#include "kernel/heap/memory_copy.h"

#include <cstring>

// The C library's routines move whole blocks of words per instruction (LDM/STM), which the
// word-at-a-time loops these replaced did not: System.arraycopy's shift of a Vector's tail
// cost about four times the instructions. memmove copies overlapping regions as if through
// a buffer, which is what either direction of copy gives for the overlaps its callers make.

namespace brevanic::kernel {

void copyForward(const void* source, void* destination, std::uint32_t count) {
  std::memmove(destination, source, count);
}

void copyBackward(const void* source, void* destination, std::uint32_t count) {
  std::memmove(destination, source, count);
}

void zeroFill(void* address, std::uint32_t count) { std::memset(address, 0, count); }

}  // namespace brevanic::kernel
