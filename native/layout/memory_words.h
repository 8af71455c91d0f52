// Target addresses and the memory they name, for code that runs over real memory (the
// runtime, and host tests over memory mapped below 4 GB).
#pragma once

#include <cassert>
#include <cstdint>

namespace brevanic::kernel {

// A 32-bit target address.
using Address = std::uint32_t;

template <class T>
T* at(Address address) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(address));
}

inline std::uint32_t& wordAt(Address address) { return *at<std::uint32_t>(address); }

inline Address addressOf(const void* pointer) {
  auto value = reinterpret_cast<std::uintptr_t>(pointer);
  assert(value <= 0xFFFFFFFFu);
  return static_cast<Address>(value);
}

}  // namespace brevanic::kernel
