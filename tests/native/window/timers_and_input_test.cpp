// Window timers on the manual clock, keys and characters to the focus window, hot keys
// that take a key wherever the focus is, and pointer input with capture and activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "message_log.h"
#include "platform/alarm.h"
#include "platform/clock.h"
#include "window/focus.h"
#include "window/hot_keys.h"
#include "window/input.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/timers.h"
#include "window/virtual_keys.h"
#include "window/window_position.h"

namespace brevanic::window {
namespace {

using testing::MessageLog;
using Log = std::vector<std::string>;

class TimersAndInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::registerLoggingClass();
    MessageLog::instance().take();
  }
  void TearDown() override {
    for (Hwnd w : made_) destroyWindow(w);
    setForegroundWindow(kNoWindow);
    platform::reset_clock_adjustments();
  }
  Hwnd make(const char* tag, std::uint32_t style, Rect r, Hwnd parent = kNoWindow) {
    const Hwnd w = createWindowEx(0, "TestLogging", u"", style, r.left, r.top, r.width(),
                                  r.height(), parent, 0, const_cast<char*>(tag));
    if (parent == kNoWindow) made_.push_back(w);
    return w;
  }
  // Every message waiting now, taken.
  static std::vector<Message> drain() {
    std::vector<Message> out;
    Message m;
    while (peekMessage(m, true)) out.push_back(m);
    return out;
  }

  std::vector<Hwnd> made_;
};

TEST_F(TimersAndInputTest, TimersFireOnTheManualClockOncePerPeriodWithoutBursts) {
  platform::enter_manual_time();
  const Hwnd w = make("w", 0, {0, 0, 1, 1});
  EXPECT_EQ(setTimer(w, 7, 100), 7u);
  EXPECT_TRUE(drain().empty());
  platform::advance_time_us(99'000);
  EXPECT_TRUE(drain().empty());
  platform::advance_time_us(1'000);
  std::vector<Message> due = drain();
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].message, WM_TIMER);
  EXPECT_EQ(due[0].window, w);
  EXPECT_EQ(due[0].wParam, 7u);
  // Five periods pass unattended: one WM_TIMER, then the next a full period later.
  platform::advance_time_us(500'000);
  EXPECT_EQ(drain().size(), 1u);
  platform::advance_time_us(99'000);
  EXPECT_TRUE(drain().empty());
  platform::advance_time_us(1'000);
  EXPECT_EQ(drain().size(), 1u);
  EXPECT_TRUE(killTimer(w, 7));
  EXPECT_FALSE(killTimer(w, 7));
  platform::advance_time_us(1'000'000);
  EXPECT_TRUE(drain().empty());
}

TEST_F(TimersAndInputTest, AThreadWaitingForMessagesWakesForItsTimerOnTheManualClock) {
  platform::enter_manual_time();
  Message got;
  std::thread waiter([&] {
    const Hwnd w = createWindowEx(0, "TestLogging", u"", 0, 0, 0, 1, 1, kNoWindow, 0);
    setTimer(w, 1, 40);
    getMessage(got);
    destroyWindow(w);
  });
  while (platform::scheduled_alarm_count() == 0) std::this_thread::yield();
  platform::advance_time_us(40'000);
  waiter.join();
  EXPECT_EQ(got.message, WM_TIMER);
  EXPECT_EQ(got.wParam, 1u);
}

// A message posted before the clock reaches a timer's deadline comes before that WM_TIMER,
// however the waiting thread's look at its queue and the clock's step interleave (a pen
// move within the slack must not be left behind a tap-and-hold's timer).
TEST_F(TimersAndInputTest, AMessagePostedBeforeATimerIsDueComesBeforeTheTimer) {
  platform::enter_manual_time();
  constexpr int kRounds = 3000;
  std::atomic<Hwnd> window{kNoWindow};
  std::atomic<int> timersSeen{0};
  std::vector<std::uint32_t> order;
  std::thread waiter([&] {
    const Hwnd w = createWindowEx(0, "TestLogging", u"", 0, 0, 0, 1, 1, kNoWindow, 0);
    setTimer(w, 1, 10);
    window = w;
    Message m;
    while (timersSeen.load() < kRounds && getMessage(m)) {
      order.push_back(m.message);
      if (m.message == WM_TIMER) timersSeen.fetch_add(1);
    }
    destroyWindow(w);
  });
  while (window.load() == kNoWindow) std::this_thread::yield();
  for (int round = 0; round < kRounds; ++round) {
    // A varying pause lets the post land at every point of the waiter's next look.
    for (volatile int spin = 0; spin < round % 50 * 20; spin = spin + 1) {
    }
    postMessage(window, WM_USER, 0, 0);
    platform::advance_time_us(10'000);
    while (timersSeen.load() == round) std::this_thread::yield();
  }
  waiter.join();
  std::vector<std::uint32_t> expected;
  for (int round = 0; round < kRounds; ++round) {
    expected.push_back(WM_USER);
    expected.push_back(WM_TIMER);
  }
  EXPECT_EQ(order, expected);
}

TEST_F(TimersAndInputTest, KeysGoToTheFocusAndHotKeysTakeTheirKeyWherever) {
  const Hwnd top = make("top", WS_VISIBLE, {0, 0, 100, 100});
  const Hwnd edit = make("edit", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top);
  const Hwnd bar = make("bar", 0, {0, 0, 1, 1});
  setFocus(edit);
  drain();
  ASSERT_TRUE(registerHotKey(bar, 3, MOD_KEYUP, VK_F1));
  ASSERT_TRUE(registerHotKey(bar, 4, 0, VK_ESCAPE));
  EXPECT_FALSE(registerHotKey(top, 9, 0, VK_F1));  // taken by bar

  struct Case {
    std::uint32_t key;
    bool down;
    char16_t character;
    Hwnd window;
    std::uint32_t message;
    WParam wParam;
    std::uint32_t lParam;
  };
  const Case cases[] = {
      {'5', true, u'5', edit, WM_KEYDOWN, '5', 0x02000001},  // types a character
      {'5', true, u'5', edit, WM_KEYDOWN, '5', 0x42000001},  // auto-repeat
      {'5', false, 0, edit, WM_KEYUP, '5', 0xC0000001},
      {VK_F1, true, 0, bar, WM_HOTKEY, 3, VK_F1 << 16},
      {VK_F1, false, 0, bar, WM_HOTKEY, 3, VK_F1 << 16 | MOD_KEYUP},
      {VK_ESCAPE, true, 0, bar, WM_HOTKEY, 4, VK_ESCAPE << 16},
      {VK_ESCAPE, false, 0, edit, WM_KEYUP, VK_ESCAPE, 0xC0000001},  // no MOD_KEYUP
  };
  for (const Case& c : cases) {
    injectKey(c.key, c.down, c.character);
    const std::vector<Message> got = drain();
    ASSERT_EQ(got.size(), 1u) << c.key << " " << c.down;
    EXPECT_EQ(got[0].window, c.window) << c.key << " " << c.down;
    EXPECT_EQ(got[0].message, c.message) << c.key << " " << c.down;
    EXPECT_EQ(got[0].wParam, c.wParam) << c.key << " " << c.down;
    EXPECT_EQ(static_cast<std::uint32_t>(got[0].lParam), c.lParam) << c.key << " " << c.down;
  }

  // A press that makes a character becomes WM_CHAR with its lParam, naming the press's
  // virtual key where the press has its scan code.
  injectKey('7', true, u'7', false, 16);
  Message press;
  ASSERT_TRUE(peekMessage(press, true));
  EXPECT_TRUE(translateMessage(press));
  Message character;
  ASSERT_TRUE(peekMessage(character, true));
  EXPECT_EQ(character.message, WM_CHAR);
  EXPECT_EQ(character.wParam, u'7');
  EXPECT_EQ(static_cast<std::uint32_t>(press.lParam), 0x02100001u);
  EXPECT_EQ(static_cast<std::uint32_t>(character.lParam), 0x02370001u);
  injectKey('7', false, 0, false, 16);
  injectKey(VK_LEFT, true);
  ASSERT_TRUE(peekMessage(press, true));  // the release of 7
  ASSERT_TRUE(peekMessage(press, true));
  EXPECT_FALSE(translateMessage(press));  // an arrow makes no character
  drain();

  // Presses that come faster than they are translated keep their own characters, also
  // when they share a virtual key (characters without a letter key have none); a key of
  // the keypad is marked so.
  injectKey(0, true, u'\u00e9');
  injectKey(0, false);
  injectKey(0, true, u'\u4e2d');
  injectKey('2', true, u'2', true);
  std::u16string typed;
  std::vector<bool> keypad;
  while (peekMessage(press, true)) {
    if (press.message == WM_KEYDOWN) EXPECT_TRUE(translateMessage(press));
    if (press.message != WM_CHAR) continue;
    typed += static_cast<char16_t>(press.wParam);
    keypad.push_back((static_cast<std::uint32_t>(press.lParam) & kKeypadKey) != 0);
  }
  EXPECT_EQ(typed, u"\u00e9\u4e2d2");
  EXPECT_EQ(keypad, (std::vector<bool>{false, false, true}));
  injectKey(0, false);
  injectKey('2', false);
  drain();

  // Typed ahead: a key waiting behind one whose handling moves the focus goes where the
  // focus went, and its character with it.
  const Hwnd next = make("next", WS_CHILD | WS_VISIBLE, {0, 10, 10, 20}, top);
  injectKey(VK_DOWN, true);
  injectKey('1', true, u'1');
  ASSERT_TRUE(peekMessage(press, true));
  EXPECT_EQ(press.window, edit);
  setFocus(next);
  ASSERT_TRUE(peekMessage(press, false));
  EXPECT_EQ(press.window, next);
  ASSERT_TRUE(peekMessage(press, true));
  EXPECT_EQ(press.message, WM_KEYDOWN);
  EXPECT_EQ(press.window, next);
  EXPECT_TRUE(translateMessage(press));
  ASSERT_TRUE(peekMessage(character, true));
  EXPECT_EQ(character.window, next);
  injectKey(VK_DOWN, false);
  injectKey('1', false);
  setFocus(edit);
  drain();

  EXPECT_TRUE(unregisterHotKey(bar, 3));
  injectKey(VK_F1, true);
  EXPECT_EQ(drain().at(0).window, edit);
  destroyWindow(bar);
  injectKey(VK_ESCAPE, true);  // the dead window's hot key is gone too
  EXPECT_EQ(drain().at(0).message, WM_KEYDOWN);
}

// Keys of one virtual key (0: ',' and '.') held at once are two keys by their scan codes;
// a release of a key that is not down is none; losing the keyboard releases every key held.
TEST_F(TimersAndInputTest, KeysAreHeldAndReleasedByTheirScanCodes) {
  const Hwnd top = make("top", WS_VISIBLE, {0, 0, 100, 100});
  setFocus(top);
  drain();
  const auto keyMessages = [&] {
    std::vector<std::string> out;
    for (const Message& m : drain()) {
      const auto flags = static_cast<std::uint32_t>(m.lParam);
      out.push_back(std::string(m.message == WM_KEYDOWN ? "down" : "up") + " " + std::to_string(m.wParam) + " " +
                    std::to_string((flags >> 16) & 0xFF) + ((flags & kKeyPreviouslyDown) != 0 ? " held" : ""));
    }
    return out;
  };
  injectKey(0, true, u',', false, 59);
  injectKey(0, true, u'.', false, 60);
  injectKey(0, true, u'.', false, 60);
  injectKey(0, false, 0, false, 59);
  injectKey(0, false, 0, false, 59);  // not down: dropped
  EXPECT_EQ(keyMessages(), (std::vector<std::string>{"down 0 59", "down 0 60", "down 0 60 held", "up 0 59 held"}));

  injectKey(VK_SHIFT, true, 0, false, 50);
  injectKey(VK_RETURN, true, 0, false, 36);
  injectKey(VK_RETURN, true, 0, true, 104);  // the keypad's Enter: another key of the same
  EXPECT_TRUE(isKeyDown(VK_SHIFT));
  drain();
  releaseAllKeys();
  std::vector<std::string> released = keyMessages();
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<std::string>{"up 0 60 held", "up 13 104 held", "up 13 36 held", "up 16 50 held"}));
  EXPECT_FALSE(isKeyDown(VK_SHIFT));
  EXPECT_FALSE(isKeyDown(VK_RETURN));
  injectKey(0, true, u'.', false, 60);  // a press again, not a repeat
  injectKey(VK_RETURN, false, 0, false, 36);  // its release went already
  // A release is the release of what was pressed (the keypad's 1 pressed as End, Num Lock
  // switched on before its release).
  injectKey(VK_END, true, 0, true, 87);
  injectKey('1', false, 0, true, 87);
  EXPECT_EQ(keyMessages(), (std::vector<std::string>{"down 0 60", "down 35 87", "up 35 87 held"}));
  EXPECT_FALSE(isKeyDown(VK_END));
  injectKey(0, false, 0, false, 60);
  drain();
}

TEST_F(TimersAndInputTest, PointerGoesToTheWindowUnderItOrTheCaptureAndActivatesOnPress) {
  const Hwnd back = make("back", WS_VISIBLE, {0, 0, 100, 100});
  const Hwnd button = make("button", WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, back);
  const Hwnd front = make("front", WS_VISIBLE, {50, 50, 100, 100});
  EXPECT_EQ(getActiveWindow(), front);
  drain();
  injectPointer(PointerAction::down, {15, 17});
  EXPECT_EQ(getActiveWindow(), back);
  std::vector<Message> got = drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].window, button);
  EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(got[0].wParam, MK_LBUTTON);
  EXPECT_EQ(got[0].lParam, makeLParam(5, 7));

  setCapture(button);
  injectPointer(PointerAction::move, {70, 2});
  injectPointer(PointerAction::up, {0, 0});
  got = drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].window, button);
  EXPECT_EQ(got[0].lParam, makeLParam(60, static_cast<std::uint32_t>(-8)));
  EXPECT_EQ(xFromLParam(got[0].lParam), 60);
  EXPECT_EQ(yFromLParam(got[0].lParam), -8);
  EXPECT_EQ(got[1].message, WM_LBUTTONUP);
  EXPECT_EQ(got[1].wParam, 0u);
  releaseCapture();

  enableWindow(button, false);
  injectPointer(PointerAction::down, {15, 15});
  EXPECT_TRUE(drain().empty());
}

}  // namespace
}  // namespace brevanic::window
