// The UI thread: its message loop runs from start to stop, activation of its main window
// moves the requested run state and the background flag, and a window closed from outside
// asks for a shutdown exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "runloop/vm_state.h"
#include "runloop/wakeup_path.h"
#include "uithread/ui_thread.h"
#include "window/focus.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/window_tree.h"

namespace brevanic::uithread {
namespace {

class UiThreadTest : public ::testing::Test {
 protected:
  UiThreadTest() { state.init(nullptr); }

  runloop::VmState state;
  platform::Event event{platform::Event::Reset::automatic};
  std::atomic<int> shutdowns{0};
  runloop::WakeupPath wakeup{event, [this] { ++shutdowns; }};
  system::PropertyStore properties;
  UiThread ui{state, wakeup, properties};
};

// Waits until `condition` holds; the UI thread changes what it reads.
template <class Condition>
void waitFor(Condition condition) {
  while (!condition()) std::this_thread::yield();
}

// Another program coming to the front deactivates the main window.
void deactivate() { window::setForegroundWindow(window::kNoWindow); }
void close(const UiThread& ui) { window::postMessage(ui.mainWindow(), window::WM_CLOSE, 0, 0); }

TEST_F(UiThreadTest, ActivationRunsAndDeactivationFreezesTheClassSide) {
  ui.start();
  ASSERT_TRUE(ui.running());
  ui.bringToFront();
  EXPECT_EQ(window::getActiveWindow(), ui.mainWindow());
  EXPECT_EQ(state.requested(), runloop::kRunning);
  deactivate();
  EXPECT_EQ(ui.background().load(), 1);
  EXPECT_EQ(state.requested(), runloop::kPaused);
  ui.bringToFront();
  EXPECT_EQ(state.requested(), runloop::kRunning);
  EXPECT_EQ(ui.background().load(), 0);
  ui.stop();
  EXPECT_FALSE(ui.running());
  EXPECT_EQ(shutdowns.load(), 0);  // stopping is not a shutdown request
}

TEST_F(UiThreadTest, DeactivationUnderTheTestRunnerKeepsRunning) {
  properties.set("TCKRunnerMIDP.URL", "http://host/tck.jad");
  state.requestState(runloop::kRunning, 0);
  ui.start();
  ui.bringToFront();
  deactivate();
  close(ui);
  waitFor([&] { return shutdowns.load() == 1; });
  EXPECT_EQ(ui.background().load(), 0);
  EXPECT_EQ(state.requested(), runloop::kRunning);
  ui.stop();
}

TEST_F(UiThreadTest, WindowClosedFromOutsideAsksForShutdownOnce) {
  ui.start();
  const window::Hwnd first = ui.mainWindow();
  close(ui);
  waitFor([&] { return shutdowns.load() == 1; });
  // The window goes (the shutdown request comes while it is being destroyed); a second
  // close then reaches nothing.
  waitFor([&] { return !window::isWindow(first); });
  EXPECT_FALSE(window::postMessage(first, window::WM_CLOSE, 0, 0));
  waitFor([&] { return shutdowns.load() == 1; });
  ui.stop();
  EXPECT_EQ(shutdowns.load(), 1);
  EXPECT_FALSE(ui.running());

  // A new start gets a fresh window whose loop runs.
  ui.start();
  EXPECT_NE(ui.mainWindow(), first);
  ui.bringToFront();
  deactivate();
  EXPECT_EQ(ui.background().load(), 1);
  EXPECT_TRUE(ui.running());
  ui.stop();
  EXPECT_EQ(shutdowns.load(), 1);
}

}  // namespace
}  // namespace brevanic::uithread
