// The ring of a NativeEventQueue as C++ writers and readers see it: the 256 slots and the
// two indices, wherever they live (a pinned queue of the class side, or a test's memory).
//
// One writer at a time (callers serialise writers) and one reader: the writer stores the
// slot, then publishes the write index; the reader reads the index, then the slot, then
// gives the slot back with the read index; a barrier sits between each pair, so the ring
// holds on SMP boards as well.
#pragma once

#include <cstdint>

#include "events/memory_barrier.h"
#include "events/packed_event.h"

namespace brevanic::events {

struct EventRing {
  volatile std::int32_t* slots;  // kQueueSlots words
  volatile std::int32_t* writeIndex;
  volatile std::int32_t* readIndex;

  bool empty() const { return *readIndex == *writeIndex; }

  // Stores the word and publishes it; false (the word dropped) when 255 are waiting.
  bool put(std::int32_t word) const {
    const std::int32_t w = *writeIndex;
    const std::int32_t next = (w + 1) & kQueueIndexMask;
    if (next == *readIndex) return false;
    slots[w] = word;
    memoryBarrier();
    *writeIndex = next;
    return true;
  }

  // The oldest word, or kNoEvent when empty.
  std::int32_t take() const {
    const std::int32_t r = *readIndex;
    if (r == *writeIndex) return kNoEvent;
    memoryBarrier();
    const std::int32_t word = slots[r];
    memoryBarrier();
    *readIndex = (r + 1) & kQueueIndexMask;
    return word;
  }
};

}  // namespace brevanic::events
