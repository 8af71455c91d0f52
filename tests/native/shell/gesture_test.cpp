// Tap-and-hold on the manual clock: the pen held still for the hold time is the gesture
// (answered, or told to the parent or the client); a lift or a move beyond the slack is
// none, and that message still reaches the control.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "shell/gesture.h"
#include "window/default_window_proc.h"
#include "window/focus.h"
#include "window/input.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"
#include "support/event_log.h"

namespace brevanic::shell {
namespace {

using namespace window;

// Set by the test thread before each press and read by the window's thread when the press arrives,
// hence atomic.
std::atomic<std::uint32_t> gestureFlags{0};
brevanic::testing::EventLog gestureLog;

void record(std::string entry) { gestureLog.add(std::move(entry)); }

// The recogniser runs inside the button-down handler and returns only when it has decided. So a
// notification is logged before the answer, and the lift or move that ended the wait is logged
// after it.
LResult controlProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  switch (m) {
    case WM_LBUTTONDOWN:
      record("answer " + std::to_string(shRecognizeGesture({w, {xFromLParam(lp), yFromLParam(lp)}, gestureFlags})));
      return 0;
    case WM_MOUSEMOVE:
      record("move");
      return 0;
    case WM_LBUTTONUP:
      record("up");
      return 0;
    case WM_NOTIFY:
      record("notify control " + std::to_string(reinterpret_cast<const NotifyHeader*>(lp)->code));
      // The 7 here and the parent's 9 come back as the recogniser's answer, which tells in the log
      // who was asked.
      return 7;
    default:
      return defWindowProc(w, m, wp, lp);
  }
}

LResult parentProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  if (m == WM_NOTIFY) {
    const auto* n = reinterpret_cast<const GestureNotify*>(lp);
    record("notify parent " + std::to_string(n->header.code) + " at " + std::to_string(n->point.x) + "," +
           std::to_string(n->point.y));
    return 9;
  }
  // Ends the getMessage loop, so that the thread can be joined.
  if (m == WM_DESTROY) postQuitMessage(0);
  return defWindowProc(w, m, wp, lp);
}

TEST(GestureTest, HoldingThePenStillIsTheGesture) {
  // From here the hold time passes only when the test advances the clock.
  platform::enter_manual_time();
  WindowClass c;
  c.name = "TestGestureControl";
  c.proc = controlProc;
  registerClass(c);
  WindowClass p;
  p.name = "TestGestureParent";
  p.proc = parentProc;
  registerClass(p);
  std::atomic<Hwnd> parent{kNoWindow};
  std::thread ui([&] {
    const Hwnd top = createWindowEx(0, "TestGestureParent", u"", WS_VISIBLE, 0, 0, 240, 300, kNoWindow, 0);
    createWindowEx(0, "TestGestureControl", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top, 3);
    // Published only after the control exists, so the test thread cannot press before there is a
    // window to take it.
    parent = top;
    Message m;
    while (getMessage(m)) dispatchMessage(m);
  });
  while (parent.load() == kNoWindow) std::this_thread::yield();
  // Presses, waits for the capture and only then advances the clock. Time advanced before the
  // recogniser had started would not count towards the hold, and the wait would not end.
  auto hold = [](std::int64_t ms) {
    injectPointer(PointerAction::down, {30, 30});
    while (getCapture() == kNoWindow) std::this_thread::yield();  // the press is being followed
    injectPointer(PointerAction::move, {32, 31});                 // within the slack
    platform::advance_time_us(ms * 1000);
  };
  gestureFlags = SHRG_RETURNCMD;
  hold(kHoldMs);
  EXPECT_EQ(gestureLog.take(1), std::vector<std::string>{"answer 1000"});
  // The lift after a recognised gesture is an ordinary message for the control.
  injectPointer(PointerAction::up, {32, 31});
  EXPECT_EQ(gestureLog.take(1), std::vector<std::string>{"up"});

  gestureFlags = SHRG_NOTIFYPARENT;
  hold(kHoldMs);
  // The point is in the control's client coordinates and is where the pen went down: 30,30 less
  // the control's origin 10,10 gives 20,20, not the 22,21 it had moved to.
  EXPECT_EQ(gestureLog.take(2), (std::vector<std::string>{"notify parent 1000 at 20,20", "answer 9"}));
  injectPointer(PointerAction::up, {32, 31});
  gestureLog.take(1);

  gestureFlags = 0;
  hold(kHoldMs);
  EXPECT_EQ(gestureLog.take(2), (std::vector<std::string>{"notify control 1000", "answer 7"}));
  injectPointer(PointerAction::up, {32, 31});
  gestureLog.take(1);

  // Lifted too soon, or moved too far: no gesture, and the control still sees the pen.
  gestureFlags = SHRG_LONGDELAY | SHRG_RETURNCMD;
  hold(kHoldMs);  // half of the long delay
  injectPointer(PointerAction::up, {32, 31});
  EXPECT_EQ(gestureLog.take(2), (std::vector<std::string>{"answer 0", "up"}));
  gestureFlags = SHRG_RETURNCMD;
  injectPointer(PointerAction::down, {30, 30});
  // One step beyond the slack, straight down. The clock is not advanced here, so only the move can
  // end the wait.
  injectPointer(PointerAction::move, {30, 30 + kHoldSlack + 1});
  EXPECT_EQ(gestureLog.take(2), (std::vector<std::string>{"answer 0", "move"}));
  injectPointer(PointerAction::up, {30, 36});
  gestureLog.take(1);

  // The default handling of WM_CLOSE destroys the parent, whose WM_DESTROY posts the quit message
  // that lets the join return.
  postMessage(parent, WM_CLOSE, 0, 0);
  ui.join();
  // Gives the tests that follow in this process their usual clock back.
  platform::reset_clock_adjustments();
}

}  // namespace
}  // namespace brevanic::shell
