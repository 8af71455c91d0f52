#include "runtime/heap_area.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>

// End of the executable's data and bss, from the linker.
extern "C" char _end[];

namespace brevanic::runtime {

bool mapHeapArea(const char*& error) {
  if (reinterpret_cast<std::uintptr_t>(_end) > kHeapAreaAddress) {
    error = "the executable reaches into the heap area";
    return false;
  }
  void* wanted = reinterpret_cast<void*>(static_cast<std::uintptr_t>(kHeapAreaAddress));
  void* got = mmap(wanted, kHeapAreaBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (got == MAP_FAILED) {
    error = std::strerror(errno);
    return false;
  }
  if (got != wanted) {  // a kernel that does not know MAP_FIXED_NOREPLACE treats it as a hint
    munmap(got, kHeapAreaBytes);
    error = "the heap area is taken";
    return false;
  }
  return true;
}

kernel::BlockProvider::Block HeapAreaProvider::heapArea(std::uint32_t size) {
  if (size != 0) return {};
  return {kHeapAreaAddress, initialBytes_};
}

}  // namespace brevanic::runtime
