// The key tables, each as a table of cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "keys/key_tables.h"

namespace brevanic::keys {
namespace {

// Shift matters for the digits: shifted 3 gives 35 ('#') and shifted 8 gives 42 ('*'), while
// shifted 5 and 0 give no code. The key 0x77 gives 42 either way. An answer of 0 means that the
// key has no code.
TEST(KeyTables, VirtualKeysWithAndWithoutShift) {
  struct Case {
    std::uint32_t vk;
    bool shift;
    std::int32_t code;
  };
  const Case cases[] = {
      {0x30, false, 48}, {0x35, false, 53}, {0x39, false, 57},
      {0x33, true, 35},  {0x38, true, 42},  {0x35, true, 0}, {0x30, true, 0},
      {0x08, false, -8}, {0x1B, false, -8}, {0x0D, false, -5}, {0x86, false, -5},
      {0x25, false, -3}, {0x26, false, -1}, {0x27, false, -4}, {0x28, false, -2},
      {0x70, false, -6}, {0x71, false, -7}, {0x72, false, -10}, {0x73, false, -11},
      {0x77, false, 42}, {0x78, false, 35}, {0x77, true, 42},
      {0x09, false, 0},  {0x41, false, 0},  {0x74, false, 0}, {0x10, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyCodeForVirtualKey(c.vk, c.shift), c.code) << std::hex << c.vk << " shift " << c.shift;
  }
}

// Two ranges of ids lead to the same codes, for example 1 and 100 both to -1. The second range
// does not simply count on: 107 gives -11 and 108 gives -8. Ids in the gaps and past the ends give
// 0.
TEST(KeyTables, KeyCodeForKey) {
  const std::int32_t ids[][2] = {
      {1, -1},   {2, -3},   {5, -4},   {6, -2},   {8, -5},   {9, 49},   {10, 51},
      {11, 55},  {12, 57},  {3, 0},    {4, 0},    {7, 0},    {0, 0},    {13, 0},
      {100, -1}, {101, -2}, {102, -3}, {103, -4}, {104, -5}, {105, -6}, {106, -7},
      {107, -11}, {108, -8}, {99, 0},  {109, 0},
  };
  for (const auto& id : ids) EXPECT_EQ(OPL_midp_keyCodeForKey(id[0]), id[1]) << id[0];
}

TEST(KeyTables, GameActionsOfEveryCode) {
  // The sweep covers the gaps between the known codes as well, so a code that wrongly gains an
  // action shows up. In the default branch 31 expects -1 and 33 expects 0.
  for (std::int32_t code = -20; code <= 70; ++code) {
    std::int32_t expected = -1;
    switch (code) {
      case -1: case 50: expected = 1; break;
      case -2: case 56: expected = 6; break;
      case -3: case 52: expected = 2; break;
      case -4: case 54: expected = 5; break;
      case -5: case 53: expected = 8; break;
      case 49: expected = 9; break;
      case 51: expected = 10; break;
      case 55: expected = 11; break;
      case 57: expected = 12; break;
      case 48: case 35: case 42: case -6: case -7: case -8: case -10: case -11: case -12:
        expected = 0;
        break;
      // The keys a canvas gets as the character they type (Tab, space, letters,
      // punctuation) are valid keys without an action.
      default: expected = code == 9 || code >= 32 ? 0 : -1; break;
    }
    EXPECT_EQ(OPL_midp_gameAction(code), expected) << code;
  }
}

TEST(KeyTables, KeyNames) {
  const struct {
    std::int32_t code;
    const char* name;
  } names[] = {{-12, "POWER"}, {-11, "END"},  {-10, "SEND"}, {-8, "CLEAR"}, {-7, "SOFT2"},
               {-6, "SOFT1"},  {-5, "SELECT"}, {-4, "RIGHT"}, {-3, "LEFT"}, {-2, "DOWN"},
               {-1, "UP"},     {35, "#"},     {42, "*"},     {48, "0"},    {57, "9"}};
  for (const auto& n : names) {
    // An assertion that stops the test, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(OPL_midp_keyName(n.code), nullptr) << n.code;
    EXPECT_EQ(std::string(OPL_midp_keyName(n.code)), n.name);
  }
  // Letters have no name here: 65 gives null, whereas keyName below names typed characters too.
  for (std::int32_t code : {-9, -13, 0, 34, 47, 58, 65}) EXPECT_EQ(OPL_midp_keyName(code), nullptr) << code;
}

TEST(KeyTables, EveryCodeACanvasGetsHasAName) {
  // The codes sit at the edges of the accepted ranges and pair with the refused ones below: 0x7e
  // against 0x7f, 0xa0 against 0x9f, 0xd7ff against 0xd800, 0xe000 against 0xdfff and 0xffff
  // against 0x10000.
  const struct {
    std::int32_t code;
    std::u16string name;
  } names[] = {{-6, u"SOFT1"}, {42, u"*"},   {9, u"TAB"},     {32, u"SPACE"}, {33, u"!"},
               {47, u"/"},     {101, u"e"},  {0x7e, u"~"},    {0xa0, u"\u00a0"}, {0xe9, u"\u00e9"},
               {0x436, u"\u0436"}, {0xd7ff, u"\ud7ff"}, {0xe000, u"\ue000"}, {0xffff, u"\uffff"}};
  for (const auto& n : names) {
    EXPECT_EQ(keyName(n.code), n.name) << n.code;
    // 0 means a valid key without an action, -1 an invalid key.
    EXPECT_EQ(OPL_midp_gameAction(n.code), 0) << n.code;
  }
  // No key gives these: control characters, surrogates, beyond one UTF-16 unit.
  for (std::int32_t code : {-9, -13, 0, 8, 13, 27, 31, 0x7f, 0x9f, 0xd800, 0xdfff, 0x10000, -100000}) {
    EXPECT_TRUE(keyName(code).empty()) << code;
    EXPECT_EQ(OPL_midp_gameAction(code), -1) << code;
  }
}

}  // namespace
}  // namespace brevanic::keys
