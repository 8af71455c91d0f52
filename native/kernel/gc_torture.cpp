#include "kernel/gc_torture.h"

#include <cstring>

namespace brevanic::kernel {

std::uint32_t collectTortureInterval(const char* value) {
  constexpr const char kMode[] = "collect";
  constexpr std::size_t kModeLength = sizeof kMode - 1;
  if (value == nullptr || std::strncmp(value, kMode, kModeLength) != 0) return 0;
  const char* rest = value + kModeLength;
  if (*rest == '\0') return 1;
  if (*rest != ':' || rest[1] == '\0') return 0;
  std::uint64_t interval = 0;
  for (const char* digit = rest + 1; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return 0;
    interval = interval * 10 + static_cast<std::uint64_t>(*digit - '0');
    if (interval > 0xFFFFFFFFu) return 0;
  }
  return static_cast<std::uint32_t>(interval);
}

std::uint32_t applyCollectTorture(Heap& heap, GarbageCollector& collector, const char* value) {
  std::uint32_t interval = collectTortureInterval(value);
  heap.setCollectEvery(interval);
  collector.setVerifyEachCollection(interval != 0);
  return interval;
}

}  // namespace brevanic::kernel
