/*
 * Checks the copy and zero-fill routines on plain byte vectors, comparing whole buffers or every
 * index, so a write outside the requested range fails as surely as a missing one. Destinations
 * start as 0xEE to make untouched bytes visible. The eight spare bytes leave room for start
 * offsets of up to three.
 */
#include "kernel/heap/memory_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brevanic::kernel {
namespace {

std::vector<std::uint8_t> pattern(std::size_t n) {
  std::vector<std::uint8_t> v(n);
  // 7 is odd, so values repeat only after 256 bytes and a copy that is a few bytes off mismatches.
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return v;
}

// Every alignment pair and lengths around the word and eight-word steps, against a byte loop.
TEST(MemoryCopy, MatchesByteCopiesAtEveryAlignment) {
  for (std::uint32_t count : {0u, 1u, 3u, 4u, 7u, 31u, 32u, 33u, 63u, 64u, 65u, 200u}) {
    for (int from = 0; from < 4; ++from) {
      for (int to = 0; to < 4; ++to) {
        auto source = pattern(count + 8);
        std::vector<std::uint8_t> forward(count + 8, 0xEE), backward(count + 8, 0xEE);
        copyForward(source.data() + from, forward.data() + to, count);
        copyBackward(source.data() + from, backward.data() + to, count);
        auto expected = std::vector<std::uint8_t>(count + 8, 0xEE);
        for (std::uint32_t i = 0; i < count; ++i) expected[to + i] = source[from + i];
        ASSERT_EQ(forward, expected) << count << " " << from << " " << to;
        ASSERT_EQ(backward, expected) << count << " " << from << " " << to;
      }
    }
  }
}

TEST(MemoryCopy, OverlappingMoves) {
  // Moving down copies forward, moving up copies backward; both give a clean move.
  for (int shift : {1, 4, 5, 36}) {
    auto down = pattern(300), up = pattern(300), original = pattern(300);
    // Each source byte must be read before the move overwrites it: with shift 1, byte 1 goes to 0
    // before byte 2 lands on 1.
    copyForward(down.data() + shift, down.data(), 200);
    copyBackward(up.data(), up.data() + shift, 200);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(down[i], original[i + shift]) << shift;
      ASSERT_EQ(up[i + shift], original[i]) << shift;
    }
  }
}

TEST(MemoryCopy, ZeroFillTouchesExactlyItsRange) {
  for (std::uint32_t count : {0u, 1u, 5u, 63u, 64u, 65u, 130u}) {
    for (int start = 0; start < 4; ++start) {
      std::vector<std::uint8_t> buffer(count + 8, 0xEE);
      zeroFill(buffer.data() + start, count);
      for (std::size_t i = 0; i < buffer.size(); ++i) {
        // For count 5 and start 3, bytes 3 to 7 must be zero and 8 to 12 still 0xEE.
        bool inside = i >= static_cast<std::size_t>(start) && i < start + count;
        ASSERT_EQ(buffer[i], inside ? 0 : 0xEE) << count << " " << start << " " << i;
      }
    }
  }
}

}  // namespace
}  // namespace brevanic::kernel
