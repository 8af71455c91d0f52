// The window model: classes and superclassing, creation and destruction with their
// message order, handles that die, z-order, rectangles, visibility, focus and activation.
#include <gtest/gtest.h>

#include "message_log.h"
#include "window/focus.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::window {
namespace {

using testing::MessageLog;

// Runs the window calls against real windows and compares the outcome with literal expectations,
// often the text lines that the logging class's procedure leaves in one process-wide MessageLog.
// SetUp registers that class and empties the log; tests then create windows through make(), whose
// tag names the window in those lines, and read them through log(). Windows, activation and focus
// live outside the fixture and would outlast a test, so TearDown destroys the windows listed in
// made_ and clears the foreground.
class WindowModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::registerLoggingClass();
    MessageLog::instance().take();
  }
  void TearDown() override {
    // The list may hold handles that a test has already destroyed, such as top in the creation
    // test, so this relies on destroyWindow accepting a dead handle.
    for (Hwnd w : made_) destroyWindow(w);
    setForegroundWindow(kNoWindow);
  }
  Hwnd make(const char* tag, std::uint32_t style, Rect r, Hwnd parent = kNoWindow,
            std::uint32_t exStyle = 0) {
    // Callers give edges, while creation takes a position and a size: {10, 10, 50, 50} becomes
    // origin 10, 10 and size 40 by 40. The tag travels as the creation parameter.
    const Hwnd w = createWindowEx(exStyle, "TestLogging", u"", style, r.left, r.top, r.width(),
                                  r.height(), parent, 0, const_cast<char*>(tag));
    // Children and owned windows are not listed, because they go when their parent or owner is
    // destroyed.
    if (parent == kNoWindow) made_.push_back(w);
    return w;
  }
  // Reading also empties the log, so a bare call to log() discards the setup messages before the
  // step under test.
  static std::vector<std::string> log() { return MessageLog::instance().take(); }

  std::vector<Hwnd> made_;
};

using Log = std::vector<std::string>;

TEST_F(WindowModelTest, ClassNamesAreUniqueWithoutCaseAndSuperclassesReachTheirBase) {
  WindowClass base;
  EXPECT_TRUE(getClassInfo("testlogging", base));
  EXPECT_EQ(base.proc, testing::loggingProc);
  WindowClass again = base;
  again.name = "TESTLOGGING";
  // The copy differs only in the case of its name, so it counts as a duplicate.
  EXPECT_FALSE(registerClass(again));

  // A superclass handles WM_USER itself and leaves the rest to the base procedure.
  static WindowProc baseProc = base.proc;
  WindowClass super = base;
  super.name = "TestSuper";
  // Only a lambda without captures converts to a plain procedure pointer; baseProc is static so
  // that it can be used here without being captured.
  super.proc = [](Hwnd w, std::uint32_t m, WParam wp, LParam lp) -> LResult {
    if (m == WM_USER) return 42;
    return callWindowProc(baseProc, w, m, wp, lp);
  };
  registerClass(super);  // (already there when the suite repeats)
  const Hwnd w = createWindowEx(0, "TestSuper", u"title", 0, 0, 0, 10, 10, kNoWindow, 0,
                                const_cast<char*>("s"));
  // make() is tied to the TestLogging class, so this window has to be listed for TearDown by hand.
  made_.push_back(w);
  EXPECT_EQ(getClassName(w), "TestSuper");
  EXPECT_EQ(sendMessage(w, WM_USER, 0, 0), 42);
  EXPECT_EQ(getWindowText(w), u"title");  // kept by the base's default handling
  // The creation messages reached the logging procedure through baseProc. The style lacks
  // WS_VISIBLE, so no SHOWWINDOW, ACTIVATE or SETFOCUS line follows.
  EXPECT_EQ(log(), (Log{"NCCREATE s", "CREATE s", "SIZE s", "MOVE s"}));
}

TEST_F(WindowModelTest, CreationAndDestructionSendTheirMessagesInOrder) {
  const Hwnd top = make("top", WS_VISIBLE, {0, 0, 100, 100});
  const Hwnd child = make("child", WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, top);
  const Hwnd grandchild = make("grand", WS_CHILD | WS_VISIBLE, {1, 1, 5, 5}, child);
  // Showing the top-level window also activates and focuses it, whereas the visible children are
  // shown without taking either from it.
  EXPECT_EQ(log(), (Log{"NCCREATE top", "CREATE top", "SIZE top", "MOVE top", "SHOWWINDOW top",
                        "ACTIVATE top", "SETFOCUS top", "NCCREATE child", "CREATE child",
                        "SIZE child", "MOVE child", "SHOWWINDOW child", "NCCREATE grand",
                        "CREATE grand", "SIZE grand", "MOVE grand", "SHOWWINDOW grand"}));
  EXPECT_EQ(getActiveWindow(), top);
  EXPECT_EQ(getParent(grandchild), child);
  EXPECT_TRUE(isChild(top, grandchild));

  ASSERT_TRUE(destroyWindow(top));
  // Hiding, deactivation and loss of focus come before the first DESTROY. DESTROY then runs from
  // the parent down and NCDESTROY from the deepest window up, so a child gets its last message
  // before its parent does. ACTIVATE is logged for losing activation as well as for gaining it.
  EXPECT_EQ(log(), (Log{"SHOWWINDOW top", "ACTIVATE top", "KILLFOCUS top", "DESTROY top",
                        "DESTROY child", "DESTROY grand", "NCDESTROY grand", "NCDESTROY child",
                        "NCDESTROY top"}));
  for (Hwnd w : {top, child, grandchild}) EXPECT_FALSE(isWindow(w));
  EXPECT_EQ(getActiveWindow(), kNoWindow);
  EXPECT_EQ(getFocus(), kNoWindow);
  // A later window never reuses a dead handle.
  const Hwnd next = make("next", 0, {0, 0, 1, 1});
  EXPECT_NE(next, top);
  EXPECT_NE(next, child);
  EXPECT_EQ(sendMessage(child, WM_USER, 0, 0), 0);
}

TEST_F(WindowModelTest, RefusedCreationLeavesNoWindowAndOwnedWindowsDieWithTheirOwner) {
  WindowClass refusing;
  refusing.name = "TestRefusing";
  refusing.proc = [](Hwnd w, std::uint32_t m, WParam wp, LParam lp) -> LResult {
    // Answering WM_CREATE with -1 makes the creation fail; everything else, WM_NCCREATE included,
    // takes the default path.
    return m == WM_CREATE ? -1 : defWindowProc(w, m, wp, lp);
  };
  registerClass(refusing);
  EXPECT_EQ(createWindowEx(0, "TestRefusing", u"", 0, 0, 0, 1, 1, kNoWindow, 0), kNoWindow);
  EXPECT_EQ(createWindowEx(0, "NoSuchClass", u"", 0, 0, 0, 1, 1, kNoWindow, 0), kNoWindow);
  // The class exists here, but WS_CHILD needs a parent.
  EXPECT_EQ(createWindowEx(0, "TestLogging", u"", WS_CHILD, 0, 0, 1, 1, kNoWindow, 0),
            kNoWindow);

  const Hwnd owner = make("owner", 0, {0, 0, 10, 10});
  // Without WS_CHILD the handle passed as parent becomes the owner, which GW_OWNER and getParent
  // both report.
  const Hwnd owned = make("owned", 0, {0, 0, 10, 10}, owner);
  EXPECT_EQ(getWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(getParent(owned), owner);
  destroyWindow(owner);
  EXPECT_FALSE(isWindow(owned));
}

TEST_F(WindowModelTest, ZOrderKeepsTopmostWindowsAboveAndFollowsInsertAfter) {
  const Hwnd a = make("a", 0, {0, 0, 10, 10});
  const Hwnd topmost = make("t", 0, {0, 0, 10, 10}, kNoWindow, WS_EX_TOPMOST);
  const Hwnd b = make("b", 0, {0, 0, 10, 10});
  auto order = [] {
    std::vector<Hwnd> out;
    for (Hwnd w = getTopWindow(); w != kNoWindow; w = getWindow(w, GW_HWNDNEXT)) out.push_back(w);
    return out;
  };
  // A new window goes to the front of its own group: b lands before a, yet stays behind the
  // topmost window made earlier.
  EXPECT_EQ(order(), (std::vector<Hwnd>{topmost, b, a}));
  // SWP_NOMOVE and SWP_NOSIZE make the four zeros irrelevant, so only the order changes.
  setWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<Hwnd>{topmost, a, b}));
  // The second argument is the window to be placed behind, so a ends up directly under b.
  setWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<Hwnd>{topmost, b, a}));
  setWindowPos(a, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<Hwnd>{a, topmost, b}));
  // Leaving the topmost group puts a at the front of the ordinary windows, not back in its former
  // place behind b.
  setWindowPos(a, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<Hwnd>{topmost, a, b}));

  // The foreground with bit 0 of the handle set brings the owned windows along, above.
  const Hwnd owned = make("owned", 0, {0, 0, 10, 10}, b);
  setWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The flag can travel in the handle only because real handles keep bit 0 clear; the marked value
  // must still resolve to b.
  EXPECT_EQ(static_cast<std::uint32_t>(b) & 1, 0u);
  setForegroundWindow(Hwnd{static_cast<std::uint32_t>(b) | 1});
  EXPECT_EQ(order(), (std::vector<Hwnd>{topmost, owned, b, a}));
  EXPECT_EQ(getActiveWindow(), b);

  // Children join at the bottom: GW_CHILD is the first made, the tab order follows.
  const Hwnd c1 = make("c1", WS_CHILD | WS_VISIBLE | WS_TABSTOP, {0, 0, 1, 1}, a);
  // c2 lacks WS_TABSTOP and c4 lacks WS_VISIBLE, which leaves c1 and c3 as the only stops.
  const Hwnd c2 = make("c2", WS_CHILD | WS_VISIBLE, {0, 0, 1, 1}, a);
  const Hwnd c3 = make("c3", WS_CHILD | WS_VISIBLE | WS_TABSTOP, {0, 0, 1, 1}, a);
  const Hwnd c4 = make("c4", WS_CHILD | WS_TABSTOP, {0, 0, 1, 1}, a);  // hidden
  EXPECT_EQ(getWindow(a, GW_CHILD), c1);
  EXPECT_EQ(getWindow(c1, GW_HWNDNEXT), c2);
  EXPECT_EQ(getWindow(c4, GW_HWNDNEXT), kNoWindow);
  struct Case {
    Hwnd from;
    bool previous;
    Hwnd next;
  };
  // kNoWindow starts outside the list, giving the first stop forwards and the last one backwards.
  // From c3 the search skips c4 and wraps to c1; c2 is a valid start although it is no stop
  // itself.
  const Case tabs[] = {{kNoWindow, false, c1}, {c1, false, c3}, {c3, false, c1},
                       {c2, false, c3},        {c1, true, c3},  {kNoWindow, true, c3}};
  // The parent a was created without WS_VISIBLE, so the search goes by each child's own style and
  // not by whether it can be seen on screen.
  for (const Case& t : tabs) EXPECT_EQ(getNextDlgTabItem(a, t.from, t.previous), t.next);
  enableWindow(c3, false);
  EXPECT_EQ(getNextDlgTabItem(a, c1, false), c1);  // nothing else qualifies
}

TEST_F(WindowModelTest, RectanglesNestThroughBordersAndMovesReportNewSizes) {
  const Hwnd top = make("top", WS_BORDER, {20, 30, 120, 130});
  const Hwnd child = make("child", WS_CHILD | WS_BORDER, {5, 6, 45, 56}, top);
  // The one-pixel border is taken off on both sides: 100 - 2 = 98.
  EXPECT_EQ(getClientRect(top), (Rect{0, 0, 98, 98}));
  // A child's position counts from its parent's client area: 20 + 1 + 5 = 26 and 30 + 1 + 6 = 37,
  // and its size of 40 by 50 gives 66 and 87.
  EXPECT_EQ(getWindowRect(child), (Rect{26, 37, 66, 87}));
  EXPECT_EQ(clientToScreen(child, {0, 0}), (Point{27, 38}));
  EXPECT_EQ(screenToClient(child, {27, 38}), (Point{0, 0}));
  Point p{1, 2};
  // From the child's client area to the parent's, its position and border are added: 1 + 5 + 1 = 7
  // and 2 + 6 + 1 = 9.
  mapWindowPoints(child, top, &p, 1);
  EXPECT_EQ(p, (Point{7, 9}));
  EXPECT_EQ(adjustWindowRectEx({0, 0, 10, 10}, WS_BORDER, 0), (Rect{-1, -1, 11, 11}));
  log();
  moveWindow(child, 0, 0, 20, 10, true);
  // A move reports MOVE before SIZE, the reverse of the order at creation.
  EXPECT_EQ(log(), (Log{"MOVE child", "SIZE child"}));
  moveWindow(child, 0, 0, 20, 10, true);
  EXPECT_EQ(log(), Log{});  // nothing changed, nothing sent
}

TEST_F(WindowModelTest, VisibilityNeedsEveryAncestorAndHitTestingFindsTheDeepestWindow) {
  const Hwnd top = make("top", 0, {0, 0, 100, 100});
  const Hwnd child = make("child", WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, top);
  const Hwnd inner = make("inner", WS_CHILD | WS_VISIBLE, {10, 10, 20, 20}, child);
  // inner has WS_VISIBLE itself; the hidden top is what makes it invisible.
  EXPECT_FALSE(isWindowVisible(inner));
  EXPECT_EQ(windowFromPoint({25, 25}), kNoWindow);
  showWindow(top, SW_SHOWNA);
  EXPECT_TRUE(isWindowVisible(inner));
  // On screen inner covers 20 to 30 and child 10 to 70 on both axes, so 25, 25 lies in all three
  // windows and the deepest one wins.
  EXPECT_EQ(windowFromPoint({25, 25}), inner);
  EXPECT_EQ(windowFromPoint({15, 15}), child);
  EXPECT_EQ(windowFromPoint({5, 5}), top);
  EXPECT_EQ(windowFromPoint({150, 5}), kNoWindow);
  showWindow(inner, SW_HIDE);
  EXPECT_EQ(windowFromPoint({25, 25}), child);
}

TEST_F(WindowModelTest, FocusAndActivationTellBothWindowsAndMoveOnWhenHidden) {
  const Hwnd first = make("first", WS_VISIBLE, {0, 0, 100, 100});
  const Hwnd edit = make("edit", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, first);
  const Hwnd second = make("second", WS_VISIBLE, {0, 0, 100, 100});
  log();
  EXPECT_EQ(getActiveWindow(), second);
  EXPECT_EQ(setFocus(edit), second);
  EXPECT_EQ(getActiveWindow(), first);
  // Focusing edit first activates its top-level window, which takes the focus for a moment before
  // passing it on; hence the SETFOCUS and KILLFOCUS of first in between.
  EXPECT_EQ(log(), (Log{"ACTIVATE second", "ACTIVATE first", "KILLFOCUS second",
                        "SETFOCUS first", "KILLFOCUS first", "SETFOCUS edit"}));

  // Another program comes to the front: deactivated, focus gone; back again: focus to the
  // top-level window, whose own handler may move it on.
  setForegroundWindow(kNoWindow);
  EXPECT_EQ(log(), (Log{"ACTIVATE first", "KILLFOCUS edit"}));
  EXPECT_EQ(getFocus(), kNoWindow);
  // A child cannot be the foreground window: its top-level window is activated and receives the
  // focus in its place.
  setForegroundWindow(edit);
  EXPECT_EQ(getActiveWindow(), first);
  EXPECT_EQ(getFocus(), first);
  log();

  // Hiding the focused child gives the focus to its parent; a disabled window takes none.
  setFocus(edit);
  showWindow(edit, SW_HIDE);
  EXPECT_EQ(getFocus(), first);
  enableWindow(edit, false);
  // A refused request returns kNoWindow and leaves the focus where it was.
  EXPECT_EQ(setFocus(edit), kNoWindow);
  EXPECT_EQ(getFocus(), first);

  // Hiding the active window activates the next visible top-level window.
  showWindow(first, SW_HIDE);
  EXPECT_EQ(getActiveWindow(), second);
}

TEST_F(WindowModelTest, WindowWordsStayInsideTheExtraBytesAndSubclassingSwapsTheProcedure) {
  const Hwnd w = make("w", 0, {0, 0, 1, 1});
  // The return value is the previous content, and unwritten extra bytes read as 0.
  EXPECT_EQ(setWindowLong(w, 0, 7), 0);
  // Offsets count bytes, so the second pointer-sized slot starts at sizeof(std::intptr_t).
  EXPECT_EQ(setWindowLong(w, sizeof(std::intptr_t), 8), 0);
  EXPECT_EQ(getWindowLong(w, 0), 7);
  EXPECT_EQ(getWindowLong(w, sizeof(std::intptr_t)), 8);
  EXPECT_EQ(setWindowLong(w, 2 * sizeof(std::intptr_t), 9), 0);  // past the end
  EXPECT_EQ(getWindowLong(w, 2 * sizeof(std::intptr_t)), 0);
  EXPECT_EQ(getWindowLong(w, -100), 0);

  setWindowLong(w, GWL_STYLE, WS_TABSTOP);
  EXPECT_EQ(getWindowLong(w, GWL_STYLE), static_cast<std::intptr_t>(WS_TABSTOP));
  static WindowProc old = nullptr;
  // The call returns the procedure it replaces, which the new one needs for passing messages on.
  // The unary plus turns the lambda into a function pointer, as reinterpret_cast requires.
  old = reinterpret_cast<WindowProc>(setWindowLong(
      w, GWL_WNDPROC, reinterpret_cast<std::intptr_t>(+[](Hwnd h, std::uint32_t m, WParam wp,
                                                           LParam lp) -> LResult {
        return m == WM_USER ? 5 : callWindowProc(old, h, m, wp, lp);
      })));
  EXPECT_EQ(old, testing::loggingProc);
  EXPECT_EQ(sendMessage(w, WM_USER, 0, 0), 5);
  // The text is still stored, because the new procedure hands everything except WM_USER to the old
  // one.
  EXPECT_TRUE(setWindowText(w, u"x"));
  EXPECT_EQ(getWindowText(w), u"x");
}

}  // namespace
}  // namespace brevanic::window
