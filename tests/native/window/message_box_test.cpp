// Message boxes: answers by keys and taps, the default button, the owner disabled while
// the box is open and its focus given back, a quit request passed on, and beeps.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/debug_output.h"
#include "support/temp_dir.h"
#include "window/default_window_proc.h"
#include "window/focus.h"
#include "window/input.h"
#include "window/message_box.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"
#include "key_press.h"

namespace brevanic::window {
namespace {

void registerPlain() {
  WindowClass c;
  c.name = "TestPlain";
  c.proc = defWindowProc;
  registerClass(c);
}

// Runs a box owned by a window with a focused child on a thread of its own; `act` works
// the box from this thread and answers what the box should answer.
struct BoxRun {
  std::int32_t answer = -1;
  bool ownerDisabledMeanwhile = false;
  bool focusBack = false;
  bool quitPassedOn = false;

  template <class Act>
  BoxRun(std::uint32_t type, Act act) {
    registerPlain();
    std::atomic<Hwnd> box{kNoWindow};
    std::atomic<Hwnd> owner{kNoWindow};
    std::thread ui([&] {
      const Hwnd o = createWindowEx(0, "TestPlain", u"", WS_VISIBLE, 0, 0, 240, 320, kNoWindow, 0);
      const Hwnd child = createWindowEx(0, "TestPlain", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, o, 0);
      setFocus(child);
      owner = o;
      answer = messageBox(o, u"Text", u"Caption", type);
      focusBack = getFocus() == child;
      Message m;
      quitPassedOn = peekMessage(m, true) && m.message == WM_QUIT;
      destroyWindow(o);
    });
    for (;;) {
      const Hwnd f = getFocus();
      if (f != kNoWindow && getClassName(f) == "BrevanicMessageBox") {
        box = f;
        break;
      }
      std::this_thread::yield();
    }
    ownerDisabledMeanwhile = !isWindowEnabled(owner);
    act(box.load());
    ui.join();
  }
};

using testing::press;

TEST(MessageBoxTest, KeysAndTapsChooseButtons) {
  struct Case {
    std::uint32_t type;
    std::vector<std::uint32_t> keys;
    std::int32_t answer;
  };
  const Case cases[] = {
      {MB_OK, {VK_RETURN}, IDOK},
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},  // no Cancel: Escape does nothing
      {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      {MB_YESNOCANCEL, {VK_LEFT, VK_RETURN}, IDCANCEL},  // wraps around
      {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {VK_RIGHT, VK_DOWN, VK_UP, VK_ACTION}, IDRETRY},
  };
  for (const Case& c : cases) {
    BoxRun run(c.type, [&](Hwnd) {
      for (std::uint32_t k : c.keys) press(k);
    });
    EXPECT_EQ(run.answer, c.answer) << c.type;
    EXPECT_TRUE(run.ownerDisabledMeanwhile);
    EXPECT_TRUE(run.focusBack);
  }
}

TEST(MessageBoxTest, ATapOnAButtonChoosesIt) {
  BoxRun run(MB_RETRYCANCEL, [](Hwnd box) {
    const Rect r = getWindowRect(box);
    const Point cancel{r.left + r.width() * 3 / 4, r.bottom - 1 - 8 - 12};
    injectPointer(PointerAction::down, cancel);
    injectPointer(PointerAction::up, cancel);
  });
  EXPECT_EQ(run.answer, IDCANCEL);
}

TEST(MessageBoxTest, AQuitRequestEndsTheBoxAndReachesTheOuterLoop) {
  BoxRun run(MB_YESNO, [](Hwnd box) { postThreadMessage(getWindowThreadId(box), WM_QUIT, 4, 0); });
  EXPECT_EQ(run.answer, 0);
  EXPECT_TRUE(run.quitPassedOn);
}

// A beep is recorded; its line reaches the debug output, which carries the program's own
// console lines, only while tracing is on.
TEST(MessageBoxTest, BeepsAreRecordedAndTracedOnlyWhenAskedFor) {
  brevanic::testing::TempDir temp;
  const std::filesystem::path log = temp.path() / "debug.log";
  setenv("BREVANIC_DEBUG_LOG", log.c_str(), 1);
  platform::reopen_debug_output();
  takeBeeps();
  messageBeep(MB_ICONEXCLAMATION);
  setenv("BREVANIC_TRACE", "1", 1);
  messageBeep(MB_OK);
  unsetenv("BREVANIC_TRACE");
  unsetenv("BREVANIC_DEBUG_LOG");
  platform::reopen_debug_output();
  EXPECT_EQ(takeBeeps(), (std::vector<std::uint32_t>{MB_ICONEXCLAMATION, MB_OK}));
  EXPECT_TRUE(takeBeeps().empty());
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "beep 0\n");
}

}  // namespace
}  // namespace brevanic::window
