// The natives of the Crash program. Crash.fault faults on purpose: kind 0 writes to an
// unmapped address, kind 1 recurses until the kernel stack's guard page stops it.
// Crash.unmapped answers a reference to an unmapped address, so compiled code faults.
#include <cstdint>
#include "kernel/calls/native_call.h"

namespace k = brevanic::kernel;

namespace {

// Read at run time, so the compiler cannot see the store is invalid.
volatile std::uintptr_t unmappedAddress = 8;

std::uint32_t descend(std::uint32_t depth) {
  volatile std::uint8_t frame[256];
  frame[0] = static_cast<std::uint8_t>(depth);
  if (depth == 0) return frame[0];
  return descend(depth - 1) + frame[0];
}

}  // namespace

// @native Crash.fault (I)V
extern "C" k::NativeResult brevanic_test_fault(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t kind = args.intAt(0);
    if (kind == 1) {
      descend(0xFFFFFFFFu);
    } else {
      *reinterpret_cast<volatile std::uint32_t*>(unmappedAddress) = 1;
    }
  });
}

// @native Crash.unmapped ()Ljava/lang/Object;
extern "C" k::NativeResult brevanic_test_unmapped(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) -> std::uint32_t {
    return static_cast<std::uint32_t>(unmappedAddress);
  });
}
