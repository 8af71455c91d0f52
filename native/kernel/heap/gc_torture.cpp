/*
 * Turns the text of a setting into a mode and an interval, then spreads that setting over the
 * heap, the collector and the compactor. parseGcTorture matches the mode name and hands the
 * remaining text to intervalAfter, whose 0 turns the whole setting off. applyGcTorture writes each
 * switch on every call, so applying an off setting undoes an earlier one.
 */
#include "kernel/heap/gc_torture.h"

#include <cstring>

namespace brevanic::kernel {
namespace {

// The interval after the mode's name: 1 for nothing, N for ":N", 0 when malformed.
std::uint32_t intervalAfter(const char* rest) {
  if (*rest == '\0') return 1;
  if (*rest != ':' || rest[1] == '\0') return 0;
  std::uint64_t interval = 0;
  for (const char* digit = rest + 1; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return 0;
    interval = interval * 10 + static_cast<std::uint64_t>(*digit - '0');
    // Testing after each digit keeps the 64-bit value from wrapping however long the text is:
    // 4294967295 passes, 4294967296 does not.
    if (interval > 0xFFFFFFFFu) return 0;
  }
  return static_cast<std::uint32_t>(interval);
}

}  // namespace

GcTorture parseGcTorture(const char* value) {
  struct Name {
    const char* text;
    GcTortureMode mode;
  };
  static constexpr Name kNames[] = {{"collect", GcTortureMode::kCollect},
                                    {"compact", GcTortureMode::kCompact},
                                    {"move", GcTortureMode::kMove}};
  if (value == nullptr) return {};
  for (const Name& name : kNames) {
    const std::size_t length = std::strlen(name.text);
    // This matches a prefix only: "collector" gets past it and is refused by intervalAfter, which
    // finds 'o' instead of ':'.
    if (std::strncmp(value, name.text, length) != 0) continue;
    const std::uint32_t interval = intervalAfter(value + length);
    if (interval == 0) return {};
    return {name.mode, interval};
  }
  return {};
}

void applyGcTorture(Heap& heap, GarbageCollector& collector, Compactor& compactor,
                    const GcTorture& torture) {
  const bool on = torture.mode != GcTortureMode::kOff;
  const bool compacting = torture.mode == GcTortureMode::kCompact ||
                          torture.mode == GcTortureMode::kMove;
  heap.setCollectEvery(on ? torture.interval : 0, compacting);
  collector.setVerifyEachCollection(on);
  compactor.setVerifyEachCompaction(on);
  compactor.setMoveEverything(torture.mode == GcTortureMode::kMove);
}

}  // namespace brevanic::kernel
