#include "kernel/heap/memory_copy.h"

#include <cstddef>

// This file is compiled without loop-to-library-call rewriting (CMakeLists.txt): the loops
// below keep their exact direction even where the regions overlap.

namespace brevanic::kernel {
namespace {

constexpr std::uintptr_t kWordMask = 3;

bool canAlignTogether(const void* a, const void* b) {
  return ((reinterpret_cast<std::uintptr_t>(a) ^ reinterpret_cast<std::uintptr_t>(b)) &
          kWordMask) == 0;
}

}  // namespace

void copyForward(const void* source, void* destination, std::uint32_t count) {
  auto* from = static_cast<const std::uint8_t*>(source);
  auto* to = static_cast<std::uint8_t*>(destination);
  if (canAlignTogether(from, to)) {
    while (count > 0 && (reinterpret_cast<std::uintptr_t>(to) & kWordMask) != 0) {
      *to++ = *from++;
      --count;
    }
    auto* fromWords = reinterpret_cast<const std::uint32_t*>(from);
    auto* toWords = reinterpret_cast<std::uint32_t*>(to);
    for (; count >= 32; count -= 32, fromWords += 8, toWords += 8) {
      for (int i = 0; i < 8; ++i) toWords[i] = fromWords[i];
    }
    for (; count >= 4; count -= 4) *toWords++ = *fromWords++;
    from = reinterpret_cast<const std::uint8_t*>(fromWords);
    to = reinterpret_cast<std::uint8_t*>(toWords);
  }
  while (count-- > 0) *to++ = *from++;
}

void copyBackward(const void* source, void* destination, std::uint32_t count) {
  auto* from = static_cast<const std::uint8_t*>(source) + count;
  auto* to = static_cast<std::uint8_t*>(destination) + count;
  if (canAlignTogether(from, to)) {
    while (count > 0 && (reinterpret_cast<std::uintptr_t>(to) & kWordMask) != 0) {
      *--to = *--from;
      --count;
    }
    auto* fromWords = reinterpret_cast<const std::uint32_t*>(from);
    auto* toWords = reinterpret_cast<std::uint32_t*>(to);
    for (; count >= 32; count -= 32) {
      fromWords -= 8;
      toWords -= 8;
      for (int i = 7; i >= 0; --i) toWords[i] = fromWords[i];
    }
    for (; count >= 4; count -= 4) *--toWords = *--fromWords;
    from = reinterpret_cast<const std::uint8_t*>(fromWords);
    to = reinterpret_cast<std::uint8_t*>(toWords);
  }
  while (count-- > 0) *--to = *--from;
}

void zeroFill(void* address, std::uint32_t count) {
  auto* to = static_cast<std::uint8_t*>(address);
  while (count > 0 && (reinterpret_cast<std::uintptr_t>(to) & kWordMask) != 0) {
    *to++ = 0;
    --count;
  }
  auto* words = reinterpret_cast<std::uint32_t*>(to);
  for (; count >= 64; count -= 32, words += 8) {
    for (int i = 0; i < 8; ++i) words[i] = 0;
  }
  for (; count >= 4; count -= 4) *words++ = 0;
  to = reinterpret_cast<std::uint8_t*>(words);
  while (count-- > 0) *to++ = 0;
}

}  // namespace brevanic::kernel
