// The PC keyboard as the device's keys.
#include <gtest/gtest.h>

#include "display/key_mapping.h"

namespace brevanic::display {
namespace {

// The rows expect X11 keysyms to become three separate answers: a virtual key, a character and a
// request to the program. Virtual keys alone are ambiguous: F8 and keypad * both give 0x77, and
// only the character, 0 or '*', tells them apart.
TEST(KeyMapping, KeysymsToVirtualKeysAndCharacters) {
  using R = MappedKey::Request;
  const struct {
    const char* what;
    // Both keysyms come from one physical key, without and with Shift. The shift flag chooses
    // which of them gives the character, while the virtual key stays put: 'a' and 'A' give the key
    // 'A' either way, and Shift on '3' keeps 0x33 but types '#'.
    std::uint32_t plain, shifted;
    bool shift, control;
    // Zero stands for no virtual key or no character. A Unicode keysym is 0x1000000 plus its code
    // point, so 0x1004e2d gives 0x4e2d; 0x101f600 needs more than 16 bits and gives 0, as does the
    // control code in 0x1000009.
    std::uint32_t virtualKey, character;
    // With Control held neither code comes out, even when the letter has no request, as Ctrl+A
    // shows.
    R request;
  } cases[] = {
      {"5", '5', '%', false, false, 0x35, '5', R::none},
      {"shift 3", '3', '#', true, false, 0x33, '#', R::none},
      {"shift 8", '8', '*', true, false, 0x38, '*', R::none},
      {"keypad 7", 0xffb7, 0xffb7, false, false, 0x37, '7', R::none},
      {"keypad *", 0xffaa, 0xffaa, false, false, 0x77, '*', R::none},
      {"keypad /", 0xffaf, 0xffaf, false, false, 0, '/', R::none},
      {"keypad +", 0xffab, 0xffab, false, false, 0, '+', R::none},
      {"keypad -", 0xffad, 0xffad, false, false, 0, '-', R::none},
      {"keypad .", 0xffae, 0xffae, false, false, 0, '.', R::none},
      {"F8", 0xffc5, 0xffc5, false, false, 0x77, 0, R::none},
      {"F9", 0xffc6, 0xffc6, false, false, 0x78, 0, R::none},
      {"left", 0xff51, 0xff51, false, false, 0x25, 0, R::none},
      {"down", 0xff54, 0xff54, false, false, 0x28, 0, R::none},
      {"Enter", 0xff0d, 0xff0d, false, false, 0x0D, 13, R::none},
      {"keypad Enter", 0xff8d, 0xff8d, false, false, 0x0D, 13, R::none},
      {"BackSpace", 0xff08, 0xff08, false, false, 0x08, 8, R::none},
      {"Escape", 0xff1b, 0xff1b, false, false, 0x1B, 27, R::none},
      {"F1", 0xffbe, 0xffbe, false, false, 0x70, 0, R::none},
      {"Page Down", 0xff56, 0xff56, false, false, 0x71, 0, R::none},
      {"F3", 0xffc0, 0xffc0, false, false, 0x72, 0, R::none},
      {"F4", 0xffc1, 0xffc1, false, false, 0x73, 0, R::none},
      {"Tab", 0xff09, 0xff09, false, false, 0x09, 9, R::none},
      {"Shift", 0xffe1, 0xffe1, false, false, 0x10, 0, R::none},
      {"a", 'a', 'A', false, false, 'A', 'a', R::none},
      {"shift a", 'a', 'A', true, false, 'A', 'A', R::none},
      {"comma", ',', '<', false, false, 0, ',', R::none},
      {"e acute", 0xe9, 0xc9, false, false, 0, 0xe9, R::none},
      {"Ctrl+R", 'r', 'R', false, true, 0, 0, R::rotate},
      {"Ctrl+H", 'h', 'H', false, true, 0, 0, R::help},
      {"Ctrl+A", 'a', 'A', false, true, 0, 0, R::none},
      {"F12", 0xffc9, 0xffc9, false, false, 0, 0, R::toggleForeground},
      {"F11", 0xffc8, 0xffc8, false, false, 0, 0, R::showTaskManager},
      {"Home", 0xff50, 0xff50, false, false, 0x24, 0, R::none},
      {"Delete", 0xffff, 0xffff, false, false, 0x2E, 0, R::none},
      {"l stroke", 0x1b3, 0x1a3, false, false, 0, 0x142, R::none},
      {"shift l stroke", 0x1b3, 0x1a3, true, false, 0, 0x141, R::none},
      {"Cyrillic zhe", 0x6d6, 0x6f6, false, false, 0, 0x436, R::none},
      {"Unicode keysym", 0x1004e2d, 0x1004e2d, false, false, 0, 0x4e2d, R::none},
      {"beyond one unit", 0x101f600, 0x101f600, false, false, 0, 0, R::none},
      {"Unicode control", 0x1000009, 0x1000009, false, false, 0, 0, R::none},
      {"no character", 0xfe03, 0xfe03, false, false, 0, 0, R::none},
  };
  for (const auto& c : cases) {
    const MappedKey m = mapKey(c.plain, c.shifted, c.shift, c.control);
    EXPECT_EQ(m.virtualKey, c.virtualKey) << c.what;
    EXPECT_EQ(m.character, c.character) << c.what;
    EXPECT_EQ(m.request, c.request) << c.what;
  }
  // The PC's numeric keypad is the phone's keypad; the digits above the letters are not.
  EXPECT_TRUE(mapKey(0xffb2, 0xffb2, false, false).keypad);
  // The flag is needed beside the codes, because a keypad digit gives the same kind of virtual key
  // and character as the digit row: keypad 7 is 0x37 and '7'.
  EXPECT_TRUE(mapKey(0xffaa, 0xffaa, false, false).keypad);
  EXPECT_FALSE(mapKey('2', '@', false, false).keypad);
}

}  // namespace
}  // namespace brevanic::display
