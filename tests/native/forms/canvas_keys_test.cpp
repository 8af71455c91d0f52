// Every key of the PC keyboard on a canvas: what the X keysym map makes of it reaches the
// canvas once per press, with its release, as a code that has a name and a game action.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command_entries.h"
#include "display/key_mapping.h"
#include "event_reading.h"
#include "form_window_fixture.h"
#include "forms/command_manager.h"
#include "forms/form_senders.h"
#include "forms/form_window.h"
#include "keys/key_tables.h"
#include "window/input.h"
#include "window/virtual_keys.h"

namespace brevanic::forms {
namespace {

using namespace window;
using testing::FormWindowTest;
using testing::takeEvents;

std::string keyEvent(std::int32_t code, std::int32_t type) {
  return "0: 20 9 " + std::to_string(code) + " " + std::to_string(type);
}

class CanvasKeysTest : public FormWindowTest {
 protected:
  // Presses and releases a key as the presenter hands it over, and answers the events it
  // posted once the UI thread has handled it and the character its press made.
  std::vector<std::string> press(const display::MappedKey& k) {
    injectKey(k.virtualKey, true, static_cast<char16_t>(k.character), k.keypad);
    injectKey(k.virtualKey, false, 0, k.keypad);
    settleKeys();
    return takeEvents();
  }
  // The key messages handled, and what they posted behind themselves (a hot key's key
  // messages, a press's WM_CHAR).
  void settleKeys() {
    for (int i = 0; i < 3; ++i) drainUi();
  }
};

// The keysyms of the X keysym map: its legacy ranges (Latin-1 to the currency signs) and the
// function-key block, and a few of the Unicode range (0x01000000 + the character).
std::vector<std::uint32_t> keysyms() {
  std::vector<std::uint32_t> all;
  for (std::uint32_t k = 0x20; k <= 0x20ff; ++k) all.push_back(k);
  for (std::uint32_t k = 0xfd00; k <= 0xffff; ++k) all.push_back(k);
  for (std::uint32_t c : {0x4e2du, 0x20acu, 0x0416u, 0xffe5u}) all.push_back(0x01000000 + c);
  return all;
}

TEST_F(CanvasKeysTest, EveryKeyOncePerPressWithItsReleaseAndAName) {
  form_setDisplayable(9, kCanvasScreen);
  std::size_t delivered = 0;
  for (const std::uint32_t keysym : keysyms()) {
    const display::MappedKey k = display::mapKey(keysym, keysym, false, false);
    if (!k.reachesWindows()) continue;
    // Escape is the back key (an edit control's; the soft-key bars take it), F3 and F4
    // the main window's send and end keys: a canvas gets none of them.
    const bool taken = k.virtualKey == VK_ESCAPE || k.virtualKey == VK_F3 || k.virtualKey == VK_F4;
    const std::int32_t keyCode = canvasKeyCode(k.virtualKey);
    const std::int32_t code = keyCode != 0 ? keyCode : static_cast<std::int32_t>(k.character);
    const std::vector<std::string> expected =
        taken || code == 0 ? std::vector<std::string>{}
                           : std::vector<std::string>{keyEvent(code, 0), keyEvent(code, 2)};
    // Twice: a second press is a press again, not a repeat of a key never released.
    for (int round = 0; round < 2; ++round)
      ASSERT_EQ(press(k), expected) << std::hex << "keysym 0x" << keysym << " round " << round;
    if (expected.empty()) continue;
    ++delivered;
    EXPECT_FALSE(keys::keyName(code).empty()) << std::hex << "keysym 0x" << keysym;
    EXPECT_GE(keys::OPL_midp_gameAction(code), 0) << std::hex << "keysym 0x" << keysym;
  }
  EXPECT_GT(delivered, 900u);  // the whole map was tried, not a few keys of it
}

TEST_F(CanvasKeysTest, TheKeysThatCameTwiceOrNotAtAll) {
  form_setDisplayable(9, kCanvasScreen);
  const struct {
    const char* what;
    std::uint32_t keysym;
    std::int32_t code;
    const char* name;
  } cases[] = {
      {"keypad *", 0xffaa, 42, "*"}, {"F8", 0xffc5, 42, "*"},    {"keypad /", 0xffaf, '/', "/"},
      {"keypad +", 0xffab, '+', "+"}, {"keypad -", 0xffad, '-', "-"}, {"keypad 5", 0xffb5, '5', "5"},
      {"e", 'e', 'e', "e"},           {"comma", ',', ',', ","},      {"e acute", 0xe9, 0xe9, "\xc3\xa9"},
      {"space", ' ', ' ', "SPACE"},   {"Tab", 0xff09, 9, "TAB"},     {"BackSpace", 0xff08, -8, "CLEAR"},
  };
  for (const auto& c : cases) {
    const display::MappedKey k = display::mapKey(c.keysym, c.keysym, false, false);
    EXPECT_EQ(press(k), (std::vector<std::string>{keyEvent(c.code, 0), keyEvent(c.code, 2)})) << c.what;
    EXPECT_EQ(testing::utf8(keys::keyName(c.code)), c.name) << c.what;
  }
  // Shift+8 types '*' from the 8 key: once, as 42, released with the 8 key.
  const display::MappedKey star = display::mapKey('8', '*', true, false);
  injectKey(VK_SHIFT, true);
  EXPECT_EQ(press(star), (std::vector<std::string>{keyEvent(42, 0), keyEvent(42, 2)}));
  injectKey(VK_SHIFT, false);
  EXPECT_EQ(press(display::mapKey('e', 'E', false, false)),
            (std::vector<std::string>{keyEvent('e', 0), keyEvent('e', 2)}));  // Shift left nothing behind
}

TEST_F(CanvasKeysTest, ASoftKeyIsItsCommandOrTheCanvasKeyNeverBoth) {
  form_setDisplayable(9, kCanvasScreen);
  const CommandEntry back = testing::command(u"Back", kCommandBack, 1, 115);
  form_addCommand(back, true);
  // The left soft key carries Back: a press is the command alone, its release nothing.
  injectKey(VK_F1, true);
  injectKey(VK_F1, false);
  settleKeys();
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"0: 1 9 115"});
  // The right one carries no command (one command only): it is the canvas's key.
  injectKey(VK_F2, true);
  injectKey(VK_F2, false);
  settleKeys();
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{keyEvent(-7, 0), keyEvent(-7, 2)}));
  // Without commands the left one is the canvas's key again.
  form_removeCommand(&back, true);
  injectKey(VK_F1, true);
  injectKey(VK_F1, false);
  settleKeys();
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{keyEvent(-6, 0), keyEvent(-6, 2)}));
}

}  // namespace
}  // namespace brevanic::forms
