// Menu bars: buttons built from a menu-bar resource, their texts, states and menus set and
// read by id, the soft keys and the back key routed to the active bar's owner as hot keys
// or pressing the buttons, taps, the full-screen switch of the task bar and the title it
// shows, and a bar with its menu open against a golden.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../window/golden_screen.h"
#include "../window/screen_pixels.h"
#include "shell/menu_bar.h"
#include "shell/resources.h"
#include "shell/task_bar.h"
#include "window/default_window_proc.h"
#include "window/focus.h"
#include "window/input.h"
#include "window/menu.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/system_metrics.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"
#include "support/event_log.h"

namespace brevanic::shell {
namespace {

using namespace window;

// A bar with a drop-down menu (like the forms' menu bar) and a bar of two plain keys.
ResourceSet testResources() {
  ResourceSet r;
  r.strings = {{1, u"Left"}, {2, u"Menu"}, {3, u"Right"}};
  MenuEntryResource placeholder{u" ", 0xFFFF, false, {}};
  r.menus[10] = {{{u" ", 102, false, {}}, {u"Menu", 0, false, {placeholder}}}};
  r.menuBars[20] = {10, {{102, 1, false, -1}, {103, 2, true, 1}}};
  r.menuBars[21] = {0, {{102, 1, false, -1}, {103, 3, false, -1}}};
  return r;
}

brevanic::testing::EventLog ownerLog;
LResult ownerProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  std::string entry;
  if (m == WM_HOTKEY) {
    const std::uint32_t modifiers = loWord(static_cast<std::uintptr_t>(lp));
    entry = "HOTKEY " + std::to_string(hiWord(static_cast<std::uintptr_t>(lp))) +
            ((modifiers & MOD_KEYUP) != 0 ? " up" : " down");
  } else if (m == WM_COMMAND) {
    entry = "COMMAND " + std::to_string(loWord(wp));
  } else if (m == WM_KEYDOWN || m == WM_KEYUP) {
    entry = std::string(m == WM_KEYDOWN ? "KEYDOWN " : "KEYUP ") + std::to_string(wp);
  }
  if (!entry.empty()) {
    ownerLog.add(entry);
    return 0;
  }
  return defWindowProc(w, m, wp, lp);
}

// An owner window with the two bars on a UI thread of its own; `run` calls functions on
// that thread (through a send) so that the bars are changed where they live.
class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowClass c;
    c.name = "TestBarOwner";
    c.proc = ownerProc;
    c.background = brushFromColourIndex(COLOR_WINDOW);
    registerClass(c);
    WindowClass call;
    call.name = "TestBarCall";
    call.proc = [](Hwnd w, std::uint32_t m, WParam wp, LParam lp) -> LResult {
      if (m == WM_APP) {
        (*reinterpret_cast<std::function<void()>*>(lp))();
        return 0;
      }
      if (m == WM_APP + 1) {
        reinterpret_cast<std::atomic<bool>*>(lp)->store(true);
        return 0;
      }
      if (m == WM_DESTROY) postQuitMessage(0);
      return defWindowProc(w, m, wp, lp);
    };
    registerClass(call);
    ui_ = std::thread([this] {
      owner_ = createWindowEx(0, "TestBarOwner", u"", WS_VISIBLE, 0, 26, 240, 268, kNoWindow, 0);
      menuBar_ = shCreateMenuBar({owner_, 20, &resources_});
      keyBar_ = shCreateMenuBar({owner_, 21, &resources_});
      caller_ = createWindowEx(0, "TestBarCall", u"", WS_POPUP, 0, 0, 1, 1, kNoWindow, 0);
      Message m;
      while (getMessage(m)) {
        translateMessage(m);
        dispatchMessage(m);
      }
      destroyWindow(owner_);
    });
    while (caller_.load() == kNoWindow) std::this_thread::yield();
    ownerLog.take(0);
  }
  void TearDown() override {
    run([this] { destroyWindow(caller_); });
    ui_.join();
  }
  void run(std::function<void()> f) { sendMessage(caller_, WM_APP, 0, reinterpret_cast<LParam>(&f)); }
  // Waits until the UI thread has taken what was posted to it so far and painted.
  void settle() {
    std::atomic<bool> reached{false};
    postMessage(caller_, WM_APP + 1, 0, reinterpret_cast<LParam>(&reached));
    while (!reached) std::this_thread::yield();
    while (!screen().damage().empty()) std::this_thread::yield();
    sendMessage(caller_, WM_NULL, 0, 0);
  }
  // The task bar's pixels, row after row.
  static std::vector<std::uint16_t> taskBarPixels() {
    std::vector<std::uint16_t> out;
    for (std::int32_t y = 0; y < 26; ++y)
      for (std::int32_t x = 0; x < 240; ++x) out.push_back(window::testing::pixelAt(x, y));
    return out;
  }
  std::u16string text(Hwnd bar, std::uint32_t id) {
    ButtonInfo info;
    info.mask = TBIF_TEXT;
    sendMessage(bar, TB_GETBUTTONINFO, id, reinterpret_cast<LParam>(&info));
    return info.text;
  }
  void setText(Hwnd bar, std::uint32_t id, std::u16string t, std::uint8_t state = TBSTATE_ENABLED) {
    ButtonInfo info;
    info.mask = TBIF_TEXT | TBIF_STATE;
    info.text = std::move(t);
    info.state = state;
    sendMessage(bar, TB_SETBUTTONINFO, id, reinterpret_cast<LParam>(&info));
  }
  static void press(std::uint32_t key) {
    injectKey(key, true);
    injectKey(key, false);
  }

  ResourceSet resources_ = testResources();
  std::thread ui_;
  std::atomic<Hwnd> owner_{kNoWindow};
  std::atomic<Hwnd> caller_{kNoWindow};
  Hwnd menuBar_ = kNoWindow;
  Hwnd keyBar_ = kNoWindow;
};

TEST_F(MenuBarTest, ButtonsComeFromTheResource) {
  ASSERT_NE(menuBar_, kNoWindow);
  EXPECT_EQ(text(menuBar_, 102), u"Left");
  EXPECT_EQ(text(menuBar_, 103), u"Menu");
  EXPECT_EQ(text(keyBar_, 103), u"Right");
  ButtonInfo info;
  info.mask = TBIF_LPARAM;
  EXPECT_EQ(sendMessage(menuBar_, TB_GETBUTTONINFO, 103, reinterpret_cast<LParam>(&info)), 1);
  const Hmenu menu{static_cast<std::uint32_t>(info.lParam)};
  EXPECT_EQ(static_cast<std::uintptr_t>(sendMessage(menuBar_, SHCMBM_GETSUBMENU, 0, 103)), info.lParam);
  ASSERT_EQ(getMenuItemCount(menu), 1);  // the resource's placeholder
  EXPECT_EQ(getMenuItemID(menu, 0), 0xFFFFu);
  EXPECT_EQ(sendMessage(menuBar_, TB_GETBUTTONINFO, 999, reinterpret_cast<LParam>(&info)), -1);
  const std::int32_t h = getSystemMetrics(SM_CYMENU);
  EXPECT_EQ(getWindowRect(menuBar_), (Rect{0, screen().height() - h, screen().width(), screen().height()}));
  EXPECT_EQ(shCreateMenuBar({owner_, 99, &resources_}), kNoWindow);
}

TEST_F(MenuBarTest, KeysGoToTheActiveBar) {
  run([this] {
    sendMessage(keyBar_, SHCMBM_OVERRIDEKEY, VK_ESCAPE, makeLParam(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    sendMessage(keyBar_, SHCMBM_OVERRIDEKEY, VK_F1, makeLParam(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    sendMessage(keyBar_, SHCMBM_OVERRIDEKEY, VK_F2, makeLParam(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    sendMessage(menuBar_, SHCMBM_OVERRIDEKEY, VK_ESCAPE, makeLParam(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    showWindow(menuBar_, SW_HIDE);
    showWindow(keyBar_, SW_SHOWNA);
  });
  // The key bar hands all three keys over, press and release.
  press(VK_F1);
  press(VK_ESCAPE);
  EXPECT_EQ(ownerLog.take(4), (std::vector<std::string>{"HOTKEY 112 down", "HOTKEY 112 up",
                                                  "HOTKEY 27 down", "HOTKEY 27 up"}));
  // The menu bar, shown last, hands over only the back key; F1 presses its first button
  // (the release goes to the focus as usual) and F2 opens its menu.
  run([this] { showWindow(menuBar_, SW_SHOWNA); });
  injectKey(VK_F1, true);
  EXPECT_EQ(ownerLog.take(1), (std::vector<std::string>{"COMMAND 102"}));
  injectKey(VK_F1, false);
  EXPECT_EQ(ownerLog.take(1), (std::vector<std::string>{"KEYUP 112"}));
  press(VK_ESCAPE);
  EXPECT_EQ(ownerLog.take(2), (std::vector<std::string>{"HOTKEY 27 down", "HOTKEY 27 up"}));
  run([this] {
    const Hmenu menu{static_cast<std::uint32_t>(sendMessage(menuBar_, SHCMBM_GETSUBMENU, 0, 103))};
    appendMenu(menu, MF_STRING, 113, u"Back");
  });
  injectKey(VK_F2, true);
  while (openMenuWindow() == kNoWindow) std::this_thread::yield();
  injectKey(VK_F2, false);
  press(VK_DOWN);  // from the placeholder to "Back"
  injectKey(VK_RETURN, true);
  EXPECT_EQ(ownerLog.take(1), (std::vector<std::string>{"COMMAND 113"}));
  injectKey(VK_RETURN, false);  // after the menu closed: an ordinary key release
  EXPECT_EQ(ownerLog.take(1), (std::vector<std::string>{"KEYUP 13"}));
  // Hiding the menu bar gives the keys back to the key bar.
  run([this] { showWindow(menuBar_, SW_HIDE); });
  press(VK_F2);
  EXPECT_EQ(ownerLog.take(2), (std::vector<std::string>{"HOTKEY 113 down", "HOTKEY 113 up"}));
  // With no bar shown the keys go their ordinary way.
  run([this] { showWindow(keyBar_, SW_HIDE); });
  press(VK_F1);
  EXPECT_EQ(ownerLog.take(2), (std::vector<std::string>{"KEYDOWN 112", "KEYUP 112"}));
}

TEST_F(MenuBarTest, TapsPressEnabledButtons) {
  run([this] {
    showWindow(menuBar_, SW_HIDE);
    setText(keyBar_, 103, u"Grey", TBSTATE_ENABLED | TBSTATE_INDETERMINATE);
  });
  const Rect r = getWindowRect(keyBar_);
  const Point left{r.left + 20, r.top + 5};
  const Point right{r.right - 20, r.top + 5};
  for (Point p : {right, left}) {
    injectPointer(PointerAction::down, p);
    injectPointer(PointerAction::up, p);
  }
  EXPECT_EQ(ownerLog.take(1), (std::vector<std::string>{"COMMAND 102"}));
  EXPECT_EQ(text(keyBar_, 103), u"Grey");
}

TEST_F(MenuBarTest, FullScreenHidesAndShowsTheTaskBar) {
  Hwnd taskBar = kNoWindow;
  run([&] {
    taskBar = createTaskBar({0, 0, 240, 26});
    shFullScreen(owner_, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
  });
  EXPECT_FALSE(isWindowVisible(taskBar));
  run([&] { shFullScreen(owner_, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON); });
  EXPECT_TRUE(isWindowVisible(taskBar));
  run([&] { destroyTaskBar(taskBar); });
}

// The task bar shows the active window's title; a new title (WM_SETTEXT, as the form window
// gets the current screen's), another window activated and another program in front reach
// it.
TEST_F(MenuBarTest, TheTaskBarShowsTheActiveWindowsTitle) {
  Hwnd taskBar = kNoWindow;
  Hwnd other = kNoWindow;
  run([&] {
    showWindow(keyBar_, SW_HIDE);
    taskBar = createTaskBar({0, 0, 240, 26});
  });
  setWindowText(owner_, u"Contacts");
  settle();
  window::testing::expectScreenMatchesGolden("task_bar_title");
  const std::vector<std::uint16_t> contacts = taskBarPixels();
  const std::vector<std::uint16_t> plain(contacts.size(), window::testing::pixelOf(getSysColor(COLOR_ACTIVECAPTION)));
  EXPECT_NE(contacts, plain);

  setWindowText(owner_, u"Calendar");
  settle();
  const std::vector<std::uint16_t> calendar = taskBarPixels();
  EXPECT_NE(calendar, contacts);
  EXPECT_NE(calendar, plain);

  run([&] { other = createWindowEx(0, "TestBarOwner", u"Contacts", WS_VISIBLE, 0, 26, 240, 100, kNoWindow, 0); });
  settle();
  EXPECT_EQ(taskBarPixels(), contacts) << "the newly active window's title";
  run([&] { setForegroundWindow(kNoWindow); });
  settle();
  EXPECT_EQ(taskBarPixels(), plain) << "another program in front";
  run([&] {
    destroyWindow(other);
    destroyTaskBar(taskBar);
  });
}

TEST_F(MenuBarTest, ABarWithItsMenuOpenMatchesItsGolden) {
  run([this] {
    showWindow(keyBar_, SW_HIDE);
    setText(menuBar_, 102, u"Select");
    const Hmenu menu{static_cast<std::uint32_t>(sendMessage(menuBar_, SHCMBM_GETSUBMENU, 0, 103))};
    removeMenu(menu, 0, MF_BYPOSITION);
    appendMenu(menu, MF_STRING, 114, u"Back");
    appendMenu(menu, MF_STRING, 115, u"Exit");
  });
  injectKey(VK_F2, true);
  while (openMenuWindow() == kNoWindow || !screen().damage().empty()) std::this_thread::yield();
  sendMessage(openMenuWindow(), WM_NULL, 0, 0);
  window::testing::expectScreenMatchesGolden("menu_bar_open");
  injectKey(VK_F2, false);
  press(VK_ESCAPE);
  while (openMenuWindow() != kNoWindow) std::this_thread::yield();
}

}  // namespace
}  // namespace brevanic::shell
