// The main window's procedure: the packed words it posts for keys, typed characters and
// the pen, the activation rules, URL requests, the window timer and its placement.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "keys/keyboard_state.h"
#include "uithread/file_change_info.h"
#include "window/screen.h"
#include "runloop/vm_state.h"
#include "runloop/wakeup_path.h"
#include "uithread/main_window.h"

namespace brevanic::uithread {
namespace {

// Keeps the arguments of each request instead of acting on it. Browser and help requests share
// owners, in the order they arrive.
class RecordingServices : public PlatformServices {
 public:
  void makePhoneCall(const std::u16string& number) override { calls.push_back(number); }
  void launchBrowser(window::Hwnd owner, const std::u16string& url) override {
    owners.push_back(owner);
    browsed.push_back(url);
  }
  void launchHelp(window::Hwnd owner, const std::string& page) override {
    owners.push_back(owner);
    help.push_back(page);
  }
  void rootChanged(std::int32_t change, const std::u16string& path) override {
    // Joins the change number and the path into one string, so 0 and \Storage Card give 0\Storage
    // Card. Each path unit is narrowed to a char, which suits ASCII paths only.
    roots.push_back(std::to_string(change) + std::string(path.begin(), path.end()));
  }

  std::vector<window::Hwnd> owners;
  std::vector<std::u16string> calls, browsed;
  std::vector<std::string> help, roots;
};

// The fixture is also the window's host: timers, quitting and pauses are only recorded in its
// fields, so no test waits for real time or needs a message loop.
class MainWindowTest : public ::testing::Test, public MainWindowHost {
 protected:
  MainWindowTest() {
    state.init(nullptr);
    // Every word the window posts through the wakeup path lands in words, where take finds it.
    wakeup.registerQueue([this](std::int32_t word) { words.push_back(word); });
    // The keyboard state belongs to the process, so a shift left down by an earlier test has to be
    // cleared.
    keys::processKeyboard().setShift(false);
  }

  PlatformServices& services() override { return recorded; }
  void setTimer(std::uint32_t id, std::uint32_t delayMs) override { timers[id] = delayMs; }
  void killTimer(std::uint32_t id) override { timers.erase(id); }
  void postQuit() override { ++quits; }
  void pause(std::int32_t ms) override { paused += ms; }
  bool shown() const override { return screenShown; }

  // Empties the list as it returns it, so each check sees only the words posted since the last
  // one.
  std::vector<std::int32_t> take() {
    std::vector<std::int32_t> taken;
    taken.swap(words);
    return taken;
  }
  static window::LResult fallback(window::Hwnd, std::uint32_t, window::WParam, window::LParam) {
    return 0;
  }
  // Calls the procedure directly and not through a queue, so the effects of a message are there
  // when send returns.
  window::LResult send(std::uint32_t message, window::WParam wParam = 0, window::LParam lParam = 0) {
    return window.handle(kThisWindow, message, wParam, lParam, fallback);
  }
  // The message carries the address of the caller's string, even of a temporary; that works
  // because send handles it before the string goes away.
  void url(const std::u16string& text) {
    send(MainWindow::kUrlRequest, reinterpret_cast<window::WParam>(&text));
  }
  void fileChange(std::uint32_t event) {
    send(window::WM_FILECHANGEINFO, 0,
         reinterpret_cast<window::LParam>(new FileChangeInfo{event, u"\\Storage Card"}));
  }
  void key(std::uint32_t vk, bool down) { send(down ? window::WM_KEYDOWN : window::WM_KEYUP, vk); }

  runloop::VmState state;
  platform::Event event{platform::Event::Reset::automatic};
  int shutdowns = 0;
  runloop::WakeupPath wakeup{event, [this] { ++shutdowns; }};
  system::PropertyStore properties;
  static constexpr window::Hwnd kThisWindow{0x10002};
  RecordingServices recorded;
  bool screenShown = false;
  std::atomic<bool> closing{false};
  std::vector<std::int32_t> words;
  std::map<std::uint32_t, std::uint32_t> timers;
  int quits = 0;
  std::int32_t paused = 0;
  // Declared last because it takes references to the members above; it is also destroyed before
  // them.
  MainWindow window{state, wakeup, properties, *this, closing};
};

// A key word is the key code times 16 plus 3 for down or 4 for up. The digit 5 has code 53 and
// gives 851 and 852; codes can be negative, so Return, with -5, gives -77 and -76.
TEST_F(MainWindowTest, KeysPostTheirCodesButNotSoftKeysOrClear) {
  const struct {
    std::uint32_t vk;
    bool shift;
    std::vector<std::int32_t> words;  // down, then up
  } cases[] = {
      {0x35, false, {53 * 16 + 3, 53 * 16 + 4}},
      {0x33, true, {35 * 16 + 3, 35 * 16 + 4}},
      {0x35, true, {}},                          // shift with 5: no code
      {0x26, false, {-1 * 16 + 3, -1 * 16 + 4}},  // up
      {0x0D, false, {-5 * 16 + 3, -5 * 16 + 4}},
      {0x72, false, {-10 * 16 + 3, -10 * 16 + 4}},  // send
      {0x70, false, {}}, {0x71, false, {}},          // soft keys
      {0x08, false, {}}, {0x1B, false, {}},          // clear
      {0x41, false, {}},
  };
  for (const auto& c : cases) {
    keys::processKeyboard().setShift(c.shift);
    key(c.vk, true);
    key(c.vk, false);
    EXPECT_EQ(take(), c.words) << std::hex << c.vk;
  }
}

TEST_F(MainWindowTest, ShiftIsReadAsOfEachKeyMessage) {
  // The window takes the shift state from these messages, so their order relative to the 3 key
  // decides which code is posted.
  key(0x10, true);  // the shift key itself posts nothing
  key(0x33, true);
  key(0x33, false);
  key(0x10, false);
  key(0x10, true);
  key(0x33, true);
  key(0x10, false);  // let go before the 3: its release reads as "3"
  key(0x33, false);
  EXPECT_EQ(take(), (std::vector<std::int32_t>{35 * 16 + 3, 35 * 16 + 4, 35 * 16 + 3, 51 * 16 + 4}));
}

// The action key posts the same code as Return. The Return that follows, repeats included, must
// add nothing, or one press would count twice.
TEST_F(MainWindowTest, ReturnAfterTheActionKeyIsSwallowed) {
  key(0x86, true);
  key(0x86, false);
  key(0x0D, true);
  key(0x0D, true);  // repeated
  key(0x0D, false);
  EXPECT_EQ(take(), (std::vector<std::int32_t>{-5 * 16 + 3, -5 * 16 + 4}));
  key(0x0D, true);  // the release ended the action key
  EXPECT_EQ(take(), std::vector<std::int32_t>{-5 * 16 + 3});
}

TEST_F(MainWindowTest, TypedCharacters) {
  // A typed character is its code times 16 plus 12, so the letter a, 97, gives 1564. Backspace
  // counts as -8, which gives -116; the other control characters tried here post nothing.
  const std::pair<std::uint32_t, std::vector<std::int32_t>> cases[] = {
      {'a', {'a' * 16 + 12}}, {' ', {' ' * 16 + 12}}, {0xE9, {0xE9 * 16 + 12}},
      {8, {-116}},  // backspace arrives as -8
      {9, {}},      {13, {}}, {27, {}}, {31, {}},
  };
  for (const auto& c : cases) {
    send(window::WM_CHAR, c.first);
    EXPECT_EQ(take(), c.second) << c.first;
  }
}

TEST_F(MainWindowTest, ThePenPostsOnlyBetweenDownAndUp) {
  const auto at = [](std::int32_t x, std::int32_t y) { return window::makeLParam(x, y); };
  // A pen word holds x from bit 19, y from bit 6 and the kind in the low bits: 0 for a move, 1 for
  // down, 2 for up. The point 10, 20 going down gives 5242880 + 1280 + 1 = 5244161.
  const auto word = [](std::int32_t x, std::int32_t y, std::int32_t type) {
    return static_cast<std::int32_t>((std::uint32_t(x) << 19) | (std::uint32_t(y) << 6)) + type;
  };
  // A move or release with no pen down before it is dropped.
  send(window::WM_MOUSEMOVE, 0, at(5, 5));
  send(window::WM_LBUTTONUP, 0, at(5, 5));
  EXPECT_TRUE(take().empty());
  send(window::WM_LBUTTONDOWN, 0, at(10, 20));
  send(window::WM_MOUSEMOVE, 0, at(11, 4095));
  // 4096 needs a thirteenth bit, so the window posts y as 0; the helper does not mask, which is
  // why the expected word is given 0.
  send(window::WM_MOUSEMOVE, 0, at(12, 4096));  // y keeps 12 bits
  send(window::WM_LBUTTONUP, 0, at(239, 267));
  send(window::WM_MOUSEMOVE, 0, at(1, 1));
  EXPECT_EQ(take(), (std::vector<std::int32_t>{word(10, 20, 1), word(11, 4095, 0), word(12, 0, 0),
                                               word(239, 267, 2)}));
}

// A WM_ACTIVATE parameter of 0 means the window loses activation, 1 that it gains it. Each
// exemption below is set up first and then tried with a deactivation.
TEST_F(MainWindowTest, DeactivationPausesUnlessKeptRunning) {
  send(window::WM_ACTIVATE, 0);
  EXPECT_EQ(state.requested(), runloop::kPaused);
  EXPECT_EQ(window.background().load(), 1);
  // The window waits through the host, so the test checks the length of the wait without sleeping.
  EXPECT_EQ(paused, MainWindow::kPauseDeliveryMs);
  send(window::WM_ACTIVATE, 1);
  EXPECT_EQ(state.requested(), runloop::kRunning);
  EXPECT_EQ(window.background().load(), 0);

  // The end key sends the program to the background without pausing it, once.
  key(0x73, true);
  EXPECT_EQ(take(), std::vector<std::int32_t>{-11 * 16 + 3});
  send(window::WM_ACTIVATE, 0);
  EXPECT_EQ(state.requested(), runloop::kRunning);
  EXPECT_EQ(window.background().load(), 0);
  // The deactivation above used up the end key's exemption, so this one pauses as usual.
  send(window::WM_ACTIVATE, 0);
  EXPECT_EQ(state.requested(), runloop::kPaused);

  // A tel: request: the phone comes to the front and the class side keeps running.
  send(window::WM_ACTIVATE, 1);
  url(u"tel:5551234");
  send(window::WM_ACTIVATE, 0);
  EXPECT_EQ(state.requested(), runloop::kRunning);
  EXPECT_EQ(recorded.calls, std::vector<std::u16string>{u"5551234"});

  // Under the test runner activation is left alone.
  properties.set("TCKRunnerMIDP.URL", "http://host/tck");
  send(window::WM_ACTIVATE, 0);
  EXPECT_EQ(state.requested(), runloop::kRunning);
  EXPECT_EQ(window.background().load(), 0);
}

// The class side asked before it handed the URL over: the window asks nothing more.
TEST_F(MainWindowTest, UrlRequests) {
  url(u"http://example.com/a.jad");
  url(u"https://example.com/");
  // Neither of these is launched: ftp is no scheme the window handles, and schemes compare by
  // exact case.
  url(u"ftp://example.com/");
  url(u"HTTP://example.com/");
  EXPECT_EQ(recorded.browsed, (std::vector<std::u16string>{u"http://example.com/a.jad",
                                                           u"https://example.com/"}));
  // Headless, nobody owns the failure box; on a shown screen the main window does.
  EXPECT_EQ(recorded.owners, std::vector<window::Hwnd>(2, window::kNoWindow));
  // Start afresh, so that the two owners expected below are those of the browser and help requests
  // that follow.
  recorded.owners.clear();
  screenShown = true;
  url(u"http://example.com/b");
  send(window::WM_HELP);
  EXPECT_EQ(recorded.owners, std::vector<window::Hwnd>(2, kThisWindow));
}

TEST_F(MainWindowTest, TheWindowTimerKeepsTheEarlierDeadline) {
  // The arguments are the current time and the deadline, and the timer gets the difference: 1500 -
  // 1000 = 500.
  window.setWindowTimer(1000, 1500);
  EXPECT_EQ(timers[MainWindow::kRefreshTimer], 500);
  window.setWindowTimer(1000, 2000);  // later than the armed one: nothing changes
  EXPECT_EQ(timers[MainWindow::kRefreshTimer], 500);
  EXPECT_EQ(window.armedDeadline(), 1500);
  // 1200 comes before the armed 1500, so the timer is set again, to 1200 - 1100 = 100.
  window.setWindowTimer(1100, 1200);
  EXPECT_EQ(timers[MainWindow::kRefreshTimer], 100);
  // Firing posts the word 89, removes the timer and clears the deadline, so a later deadline can
  // be armed again.
  send(window::WM_TIMER, MainWindow::kRefreshTimer);
  EXPECT_EQ(take(), std::vector<std::int32_t>{89});
  EXPECT_TRUE(timers.empty());
  EXPECT_EQ(window.armedDeadline(), 0);
  window.setWindowTimer(5000, 4000);  // already past: a day
  EXPECT_EQ(timers[MainWindow::kRefreshTimer], MainWindow::kOneDayMs);
  // Fire it first; otherwise the deadline still armed would take part in the next call.
  send(window::WM_TIMER, MainWindow::kRefreshTimer);
  // A delay of 2 to the power of 32 would become 0 in the timer's 32 bits, so a long wait is cut
  // to a day.
  window.setWindowTimer(0, std::int64_t{1} << 32);
  EXPECT_EQ(timers[MainWindow::kRefreshTimer], MainWindow::kOneDayMs);
  send(window::WM_TIMER, 7);  // another timer: nothing
  window.setTimerDelay(250, false);
  EXPECT_EQ(timers[MainWindow::kRefreshTimer], 250);
  // This call replaces the delay even with a longer one, unlike setWindowTimer.
  window.setTimerDelay(250, true);
  EXPECT_EQ(timers[MainWindow::kRefreshTimer], MainWindow::kOneDayMs);
  EXPECT_EQ(take(), std::vector<std::int32_t>{89});
}

TEST_F(MainWindowTest, PlacementLeavesTheBars) {
  const struct {
    std::int32_t width, height, y, windowHeight;
  } cases[] = {{240, 320, 26, 268}, {320, 240, 26, 188}, {480, 640, 52, 536}, {640, 480, 52, 376}};
  for (const auto& c : cases) {
    const MainWindow::Rect r = MainWindow::placement(c.width, c.height);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.windowHeight);
  }
}

TEST_F(MainWindowTest, SystemMessages) {
  // The last argument is all that differs between the two WM_SIZE messages, and it changes the
  // word posted: 12393 with 270, 105 with 0.
  ASSERT_TRUE(window::screen().configure(240, 320, 270));
  send(window::WM_SIZE);
  ASSERT_TRUE(window::screen().configure(240, 320, 0));
  send(window::WM_SIZE);
  send(MainWindow::kShowTaskManager);
  // The word keeps the low 4 bits of the first parameter at the top and the low 20 bits of the
  // second from bit 4, above a final 8. So 0x13 leaves 3, 0x123456 leaves 0x23456, and together
  // they make 0x30234568.
  send(MainWindow::kMediaNotification, 0x13, 0x123456);
  EXPECT_EQ(take(), (std::vector<std::int32_t>{12393, 105, 57, static_cast<std::int32_t>(0x30234568)}));
  // 0x100 is reported as change 0 and 0x80 as change 1; 0x2 is not reported.
  fileChange(0x100);
  fileChange(0x80);
  fileChange(0x2);
  EXPECT_EQ(recorded.roots, (std::vector<std::string>{"0\\Storage Card", "1\\Storage Card"}));
  send(window::WM_HELP);
  ASSERT_EQ(recorded.help.size(), 1u);
  // The four hex digits depend on the user's language, so only the prefix and the length are
  // fixed.
  EXPECT_EQ(recorded.help[0].substr(0, 10), "Vorx-help.");
  EXPECT_EQ(recorded.help[0].size(), std::string("Vorx-help.0409.htm").size());
}

// Each message posts a quit, but only the first asks for the shutdown, and neither posts a word.
TEST_F(MainWindowTest, DestroyAsksForShutdownOnce) {
  send(window::WM_DESTROY);
  send(window::WM_DESTROY);
  EXPECT_EQ(quits, 2);
  EXPECT_EQ(shutdowns, 1);
  EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace brevanic::uithread
