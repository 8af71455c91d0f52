// The ring as C++ writers and readers use it: capacity, order, and a writer and a reader
// on two threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "events/event_ring.h"

namespace brevanic::events {
namespace {

struct RingMemory {
  std::vector<std::int32_t> slots = std::vector<std::int32_t>(kQueueSlots, 0);
  std::int32_t writeIndex = 0;
  std::int32_t readIndex = 0;
  EventRing ring() { return {slots.data(), &writeIndex, &readIndex}; }
};

TEST(EventRing, HoldsTwoHundredFiftyFiveAndDropsTheNext) {
  RingMemory memory;
  const EventRing ring = memory.ring();
  // Start part-way round, so the indices wrap.
  memory.writeIndex = memory.readIndex = 200;
  for (std::int32_t i = 0; i < 255; ++i) ASSERT_TRUE(ring.put(i * 16 + 10)) << i;
  EXPECT_FALSE(ring.put(255 * 16 + 10));
  for (std::int32_t i = 0; i < 255; ++i) ASSERT_EQ(ring.take(), i * 16 + 10);
  EXPECT_EQ(ring.take(), kNoEvent);
  EXPECT_TRUE(ring.empty());
  EXPECT_TRUE(ring.put(7));
  EXPECT_EQ(ring.take(), 7);
}

TEST(EventRing, WriterAndReaderOnTwoThreadsLoseNothing) {
  RingMemory memory;
  const EventRing ring = memory.ring();
  constexpr std::int32_t kCount = 200000;
  std::thread writer([&] {
    for (std::int32_t n = 0; n < kCount; ++n) {
      while (!ring.put(n * 16 + 10)) std::this_thread::yield();
    }
  });
  std::int32_t expected = 0;
  while (expected < kCount) {
    const std::int32_t word = ring.take();
    if (word == kNoEvent) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(word, expected * 16 + 10);
    ++expected;
  }
  writer.join();
  EXPECT_TRUE(ring.empty());
}

}  // namespace
}  // namespace brevanic::events
