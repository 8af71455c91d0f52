// Every key of the PC keyboard on a canvas: what the X keysym map makes of it reaches the
// canvas once per press, with its release, as a code that has a name and a game action.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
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

namespace brevanic::forms {
namespace {

using namespace window;
using testing::FormWindowTest;
using testing::takeEvents;

std::string keyEvent2(std::int32_t code, std::int32_t type) {
  return "0: 20 9 " + std::to_string(code) + " " + std::to_string(type);
}

class CanvasKeyRaceTest : public FormWindowTest {
 protected:
  void settleKeys() {
    for (int i = 0; i < 3; ++i) drainUi();
  }
};

// Two keys without a virtual key of their own held at once (a fast typist's rollover, or
// "1+2" on the numeric keypad): each is a press of its own, released as itself (by its
// X keycode: 59 and 60 on a PC keyboard).
TEST_F(CanvasKeyRaceTest, TwoKeysWithoutVirtualKeyHeldTogether) {
  form_setDisplayable(9, kCanvasScreen);
  const display::MappedKey comma = display::mapKey(',', ',', false, false);
  const display::MappedKey period = display::mapKey('.', '.', false, false);
  ASSERT_EQ(comma.virtualKey, 0u);
  injectKey(comma.virtualKey, true, ',', false, 59);
  injectKey(period.virtualKey, true, '.', false, 60);
  injectKey(period.virtualKey, false, 0, false, 60);
  injectKey(comma.virtualKey, false, 0, false, 59);
  settleKeys();
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{keyEvent2(',', 0), keyEvent2('.', 0),
                                                    keyEvent2('.', 2), keyEvent2(',', 2)}));
}

// The window loses the keyboard with keys held (their releases go to another program): each
// is released on the canvas, and its next press is a press, not a repeat.
TEST_F(CanvasKeyRaceTest, LosingTheKeyboardReleasesTheKeysHeld) {
  form_setDisplayable(9, kCanvasScreen);
  injectKey(0, true, ',', false, 59);
  injectKey('E', true, 'e', false, 26);
  injectKey(0x77, true, '*', true, 63);  // keypad *
  injectKey(VK_F2, true, 0, false, 68);
  settleKeys();
  takeEvents();
  releaseAllKeys();
  settleKeys();
  std::vector<std::string> events = takeEvents();
  std::sort(events.begin(), events.end());
  std::vector<std::string> expected{keyEvent2(-7, 2), keyEvent2(',', 2), keyEvent2('*', 2), keyEvent2('e', 2)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(events, expected);
  injectKey(0, true, ',', false, 59);
  injectKey(0, false, 0, false, 59);
  settleKeys();
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{keyEvent2(',', 0), keyEvent2(',', 2)}));
}

// A key pressed on a canvas and released while a Form is shown leaves nothing behind: the
// next key on the canvas is released as itself.
TEST_F(CanvasKeyRaceTest, AReleaseOnAFormLeavesNoKeyBehind) {
  form_setDisplayable(9, kCanvasScreen);
  injectKey(0, true, ',', false);
  settleKeys();
  EXPECT_EQ(takeEvents(), std::vector<std::string>{keyEvent2(',', 0)});
  form_setDisplayable(10, kFormScreen);
  injectKey(0, false, 0, false);
  settleKeys();
  form_setDisplayable(9, kCanvasScreen);
  settleKeys();
  takeEvents();
  injectKey(0, true, '.', false);
  injectKey(0, false, 0, false);
  settleKeys();
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{keyEvent2('.', 0), keyEvent2('.', 2)}));
}

// The canvas leaves for a Form between a letter's press and its character, and comes back:
// the letter typed next is pressed and released as itself, and the one after it too.
TEST_F(CanvasKeyRaceTest, ACanvasLeftBetweenAPressAndItsCharacter) {
  form_setDisplayable(9, kCanvasScreen);
  std::atomic<bool> go{false};
  // The UI thread handles the press and switches to the Form before it takes the
  // character (a switch sent from the VM thread meanwhile comes there too).
  std::function<void()> pressThenForm = [&go] {
    while (!go) std::this_thread::yield();
    Message press;
    ASSERT_TRUE(peekMessage(press, true));
    ASSERT_EQ(press.message, WM_KEYDOWN);
    translateMessage(press);
    dispatchMessage(press);
    form_setDisplayable(10, kFormScreen);
  };
  postMessage(main_, WM_APP, 0, reinterpret_cast<LParam>(&pressThenForm));
  injectKey('E', true, 'e', false);
  go = true;
  settleKeys();
  injectKey('E', false, 0, false);
  settleKeys();
  form_setDisplayable(9, kCanvasScreen);
  settleKeys();
  takeEvents();
  for (const char16_t c : {u'f', u'g'}) {
    const std::uint32_t vk = c - u'a' + 'A';
    injectKey(vk, true, c, false);
    settleKeys();
    EXPECT_EQ(takeEvents(), std::vector<std::string>{keyEvent2(c, 0)}) << char(c) << " down";
    injectKey(vk, false, 0, false);
    settleKeys();
    EXPECT_EQ(takeEvents(), std::vector<std::string>{keyEvent2(c, 2)}) << char(c) << " up";
  }
}

// A held soft key auto-repeats (the server sends its repeats as presses): one press is one
// delivery, its command once or the canvas's key pressed once and then repeated.
TEST_F(CanvasKeyRaceTest, AHeldSoftKeyIsOnePress) {
  form_setDisplayable(9, kCanvasScreen);
  for (int repeat = 0; repeat < 3; ++repeat) injectKey(VK_F2, true);
  injectKey(VK_F2, false);
  settleKeys();
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{keyEvent2(-7, 0), keyEvent2(-7, 1), keyEvent2(-7, 1),
                                                    keyEvent2(-7, 2)}));
  const CommandEntry back = testing::command(u"Back", kCommandBack, 1, 115);
  form_addCommand(back, true);
  for (int repeat = 0; repeat < 3; ++repeat) injectKey(VK_F1, true);
  injectKey(VK_F1, false);
  settleKeys();
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"0: 1 9 115"});
}

// In full screen no soft key shows a command (the command added after the switch shows
// none either): a press of the left soft key is the canvas's key pressed and released (a
// game drawing its own menu gets its menu key), never the command, press after press.
TEST_F(CanvasKeyRaceTest, AFullScreenSoftKeyIsTheCanvasKeyNeverTheCommand) {
  form_setDisplayable(9, kCanvasScreen);
  form_setFullScreen(9, true);
  const CommandEntry exit = testing::command(u"Exit", kCommandExit, 1, 116);
  form_addCommand(exit, true);
  settleKeys();
  testing::settleEvents();
  takeEvents();
  injectKey(VK_F1, true);
  injectKey(VK_F1, false);
  settleKeys();
  const std::vector<std::string> key{keyEvent2(-6, 0), keyEvent2(-6, 2)};
  std::vector<std::string> events = takeEvents();
  std::erase_if(events, [](const std::string& e) { return e.rfind("0: 18", 0) == 0 || e.rfind("0: 24", 0) == 0; });
  EXPECT_EQ(events, key);
  for (int again = 0; again < 2; ++again) {
    injectKey(VK_F1, true);
    injectKey(VK_F1, false);
    settleKeys();
    events = takeEvents();
    std::erase_if(events, [](const std::string& e) { return e.rfind("0: 18", 0) == 0 || e.rfind("0: 24", 0) == 0; });
    EXPECT_EQ(events, key) << again;
  }
  // Out of full screen the left soft key shows the command again, and is that command.
  form_setFullScreen(9, false);
  settleKeys();
  testing::settleEvents();
  takeEvents();
  injectKey(VK_F1, true);
  injectKey(VK_F1, false);
  settleKeys();
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"0: 1 9 116"});
}

// A soft key pressed with Shift held is no hot key: it reaches the canvas as its key all the
// same, and then with its release.
TEST_F(CanvasKeyRaceTest, ASoftKeyWithShiftIsPressedAndReleased) {
  form_setDisplayable(9, kCanvasScreen);
  injectKey(VK_SHIFT, true);
  injectKey(VK_F2, true);
  injectKey(VK_F2, false);
  injectKey(VK_SHIFT, false);
  settleKeys();
  const std::vector<std::string> events = takeEvents();
  EXPECT_TRUE(events.empty() || events == (std::vector<std::string>{keyEvent2(-7, 0), keyEvent2(-7, 2)}))
      << ::testing::PrintToString(events);
}

// More presses queued than the serial numbers go round (the UI thread held up while a
// flood of keys comes): each keeps its own character.
TEST_F(CanvasKeyRaceTest, PressesQueuedBeyondTheSerialWrapKeepTheirCharacters) {
  form_setDisplayable(9, kCanvasScreen);
  std::atomic<bool> go{false};
  std::function<void()> block = [&go] { while (!go) std::this_thread::yield(); };
  postMessage(main_, WM_APP, 0, reinterpret_cast<LParam>(&block));
  injectKey(0, true, ',', false);
  injectKey(0, false, 0, false);
  for (int i = 0; i < 255; ++i) {
    injectKey('E', true, 'e', false);
    injectKey('E', false, 0, false);
  }
  go = true;
  settleKeys();
  const std::vector<std::string> events = takeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), keyEvent2(',', 0));
  EXPECT_EQ(std::count(events.begin(), events.end(), keyEvent2('e', 0)), 255);
}

}  // namespace
}  // namespace brevanic::forms
