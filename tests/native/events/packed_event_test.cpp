// The packed event words, against the layout the class side reads back.
#include <gtest/gtest.h>

#include <cstdint>

#include "events/packed_event.h"

namespace brevanic::events {
namespace {

struct Word {
  const char* what;
  std::int32_t word;
  std::uint32_t expected;
};

TEST(PackedEvent, WordsAsTheClassSideReadsThem) {
  // The low four bits hold the type and a key's code sits above them: 53 released is 53 * 16 + 4 =
  // 852. A pointer word has y from bit 6 and x from bit 19, 13 bits each, with the sub-code in
  // bits 4 and 5. A media word keeps the low 20 bits of its value, so 0x123456 leaves 0x23456
  // between the code and the type.
  const Word words[] = {
      {"key -1 pressed", keyPressed(-1), 0xFFFFFFF3},
      {"key 53 released", keyReleased(53), 53 * 16 + 4},
      {"backspace typed", charTyped(-8), static_cast<std::uint32_t>(-8 * 16 + 12)},
      {"char 'a' typed", charTyped('a'), 'a' * 16 + 12},
      {"pen down at 10,20", pointer(kPointerPressed, 10, 20), (10u << 19) | (20u << 6) | 1},
      {"pen up, sub-code 3", pointer(kPointerReleased, 1, 1, 3), (1u << 19) | (1u << 6) | 0x30 | 2},
      {"x of 8192 wraps to 0", pointer(kPointerDragged, 8192, 0), 0},
      {"x 8191, y 8191", pointer(kPointerDragged, 8191, 8191), 0xFFFFFFC0},
      {"media slot 15 code 0", media(15, 0, 0xFFFFF), 0xF0FFFFF8},
      {"media value keeps 20 bits", media(1, 2, 0x123456), 0x12234568},
      {"rotation 0", rotation(0), 105},
      {"rotation 90", rotation(1), 4201},
      {"rotation 180", rotation(2), 8297},
      {"rotation 270", rotation(3), 12393},
      {"system handler 5", systemHandler(5), 0x49 + (5u << 20)},
  };
  for (const Word& w : words) EXPECT_EQ(static_cast<std::uint32_t>(w.word), w.expected) << w.what;
}

TEST(PackedEvent, SignedPayloadsComeBack) {
  // The last two codes are the limits of a signed 28-bit payload, which is what four type bits
  // leave of the word.
  for (std::int32_t code : {-12, -8, -1, 0, 35, 57, 0x7FFFFFF, -0x8000000}) {
    EXPECT_EQ(signedPayload(keyPressed(code)), code);
    EXPECT_EQ(type(keyPressed(code)), kKeyPressed);
  }
  const std::int32_t pen = pointer(kPointerPressed, 239, 319);
  EXPECT_EQ(pointerX(pen), 239);
  EXPECT_EQ(pointerY(pen), 319);
}

TEST(PackedEvent, NoEventWordIsAnEvent) {
  // -1 is the shutdown request and the empty answer; no packing makes it.
  EXPECT_NE(keyPressed(-1), kNoEvent);
  // The type bits prevent a clash: -1 * 16 + 12 is -4, not -1.
  EXPECT_NE(charTyped(-1), kNoEvent);
  EXPECT_EQ(kStop, 6);
}

}  // namespace
}  // namespace brevanic::events
