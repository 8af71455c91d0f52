// The UI thread: its message loop runs from start to stop, activation of its main window
// moves the requested run state and the background flag, and a window closed from outside
// asks for a shutdown exactly once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "forms/form_senders.h"
#include "forms/form_window.h"
#include "graphics/image_surface.h"
#include "uithread/card_watcher.h"
#include "window/screen.h"

#include "runloop/vm_state.h"
#include "runloop/wakeup_path.h"
#include "startup/instance_inbox.h"
#include "uithread/ui_thread.h"
#include "window/input.h"
#include "window/focus.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/window_tree.h"
#include "window/window_position.h"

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

// Platform services whose media hook, offered every message first, holds the window's
// destruction up as a thread that is scheduled late would, and records when it let go.
class SlowToCloseServices final : public PlatformServices {
 public:
  explicit SlowToCloseServices(std::chrono::milliseconds delay) : delay_(delay) {}
  bool mediaHook(std::uint32_t message, window::WParam, window::LParam, std::int32_t&) override {
    if (message == window::WM_DESTROY) {
      std::this_thread::sleep_for(delay_);
      destroyed.store(true);
    }
    return false;
  }
  std::atomic<bool> destroyed{false};

 private:
  const std::chrono::milliseconds delay_;
};

// The thread uses the UI thread object, the state block and the wake-up path until its
// loop has ended: stop returns only after that, however long the close takes.
TEST(UiThreadStop, WaitsForACloseThatTakesLongerThanASecond) {
  runloop::VmState state;
  state.init(nullptr);
  platform::Event event{platform::Event::Reset::automatic};
  runloop::WakeupPath wakeup{event, [] {}};
  system::PropertyStore properties;
  SlowToCloseServices services{std::chrono::milliseconds(1500)};
  UiThread ui{state, wakeup, properties, services};
  ui.start();
  ui.stop();
  EXPECT_TRUE(services.destroyed.load());
  EXPECT_FALSE(ui.running());
}

// The shutdown of runVm, repeated: keys, pen input and activation changes arrive from
// another thread (as the X11 window's input thread sends them) while the VM thread stops
// the UI thread and the wake-up path, state block and shutdown callback go with their
// scope. No callback may run after stop has returned.
TEST(UiThreadStop, NoCallbackOutlivesTheStopUnderInputFromAnotherThread) {
  std::atomic<int> late{0};
  for (int round = 0; round < 20; ++round) {
    auto stopped = std::make_unique<std::atomic<bool>>(false);
    runloop::VmState state;
    state.init(nullptr);
    platform::Event event{platform::Event::Reset::automatic};
    runloop::WakeupPath wakeup{event, [&, flag = stopped.get()] {
      if (flag->load()) ++late;
    }};
    wakeup.registerQueue([&, flag = stopped.get()](std::int32_t) {
      if (flag->load()) ++late;
    });
    system::PropertyStore properties;
    UiThread ui{state, wakeup, properties};
    ui.start();
    std::atomic<bool> posting{true};
    std::thread input([&] {
      for (std::uint32_t i = 0; posting.load(); ++i) {
        window::injectKey(0x30 + i % 10, i % 2 == 0, 0);
        window::injectPointer(i % 3 == 0 ? window::PointerAction::down : window::PointerAction::up,
                              {10, 40});
        if (i % 16 == 0) ui.bringToFront();
        if (i % 16 == 8) deactivate();
        std::this_thread::yield();
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + round % 5 * 10));
    if (round % 2 == 1) close(ui);  // closed from outside as well: a shutdown request
    ui.stop();
    stopped->store(true);
    // Input that arrives after the stop finds no window and reaches nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    posting.store(false);
    input.join();
  }
  EXPECT_EQ(late.load(), 0);
}

class UiThreadOptionsTest : public ::testing::Test {
 protected:
  UiThreadOptionsTest() {
    state.init(nullptr);
    wakeup.registerQueue([this](std::int32_t word) {
      std::lock_guard hold(mutex);
      words.push_back(word);
    });
    window::screen().configure(240, 320, 0);
  }
  std::vector<std::int32_t> posted() {
    std::lock_guard hold(mutex);
    return words;
  }
  static bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
  }

  runloop::VmState state;
  platform::Event event{platform::Event::Reset::automatic};
  std::atomic<int> shutdowns{0};
  runloop::WakeupPath wakeup{event, [this] { ++shutdowns; }};
  system::PropertyStore properties;
  std::mutex mutex;
  std::vector<std::int32_t> words;
};

TEST_F(UiThreadOptionsTest, TheScreenShowsTheBarsAndTurns) {
  UiThread ui{state, wakeup, properties};
  ui.start();
  EXPECT_EQ(window::getWindowRect(ui.mainWindow()).top, 26);
  EXPECT_EQ(window::getWindowRect(ui.mainWindow()).height(), 268);
  // The WM_SIZE of the window's creation gives the upright rotation word.
  EXPECT_EQ(posted(), std::vector<std::int32_t>{105});
  window::postMessage(ui.mainWindow(), kUiRotate, 0, 0);
  waitFor([&] { return posted().size() == 2; });
  EXPECT_EQ(posted()[1], 4201);  // one rotation word: 90 degrees
  EXPECT_EQ(window::getWindowRect(ui.mainWindow()).height(), 240 - 52);
  window::postMessage(ui.mainWindow(), kUiRotate, 0, 0);  // 180: the same size, WM_SIZE all the same
  waitFor([&] { return posted().size() == 3; });
  EXPECT_EQ(posted()[2], 8297);
  // Turned twice: upright again. The bars and the window's white, once painted.
  const auto pixel = [](std::int32_t x, std::int32_t y) {
    std::uint16_t value = 0;
    window::screen().read([&](const graphics::ImageSurface& s) { value = graphics::surfaceRow(s, y)[x]; });
    return value;
  };
  // The bars and the window paint in turns on the UI thread: the wait is for all of them.
  const auto painted = [&] {
    return pixel(239, 25) == 0x0214 && pixel(0, 26) == 0xFFFF && pixel(239, 293) == 0xFFFF &&
           pixel(239, 294) == 0xDEDB;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!painted() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(pixel(239, 25), 0x0214);   // task bar, 26 high
  EXPECT_EQ(pixel(0, 26), 0xFFFF);     // the main window from y 26
  EXPECT_EQ(pixel(239, 293), 0xFFFF);
  EXPECT_EQ(pixel(239, 294), 0xDEDB);  // soft-key bar
  ui.stop();
  EXPECT_EQ(shutdowns.load(), 0);
}

TEST_F(UiThreadOptionsTest, SignalsAskForSnapshotsAndTheOrderlyClose) {
  UiOptions options;
  options.signals = true;
  options.snapshotPath = ::testing::TempDir() + "ui-snapshot-" + std::to_string(::getpid()) + ".png";
  std::remove(options.snapshotPath.c_str());
  UiThread ui{state, wakeup, properties, processPlatformServices(), options};
  ui.start();
  EXPECT_TRUE(exists(options.snapshotPath));  // written once at start
  std::remove(options.snapshotPath.c_str());
  ::kill(::getpid(), SIGUSR1);
  waitFor([&] { return exists(options.snapshotPath); });
  ::kill(::getpid(), SIGTERM);
  waitFor([&] { return shutdowns.load() == 1; });
  ui.waitForClose();
  ui.stop();
  EXPECT_FALSE(ui.running());
  std::remove(options.snapshotPath.c_str());
}

TEST_F(UiThreadOptionsTest, TheFormWindowStandsForTheMainWindow) {
  UiOptions options;
  options.nativeForms = true;
  UiThread ui{state, wakeup, properties, processPlatformServices(), options};
  ui.start();
  EXPECT_EQ(forms::formWindow(), window::kNoWindow);  // until the class side needs it
  forms::ensureFormWindow();
  const window::Hwnd forms = forms::formWindow();
  ASSERT_NE(forms, window::kNoWindow);
  EXPECT_EQ(window::getWindowRect(forms), window::getWindowRect(ui.mainWindow()));
  // Coming to the front is the form window's; handing the activation over pauses nothing.
  ui.bringToFront();
  EXPECT_EQ(window::getActiveWindow(), forms);
  EXPECT_EQ(state.requested(), runloop::kRunning);
  EXPECT_EQ(ui.background().load(), 0);
  deactivate();
  EXPECT_EQ(state.requested(), runloop::kPaused);
  EXPECT_EQ(ui.background().load(), 1);
  ui.bringToFront();
  EXPECT_EQ(state.requested(), runloop::kRunning);
  EXPECT_EQ(ui.background().load(), 0);

  // An install URL handed to the form window reaches the application manager's side of the
  // process's instance inbox, as those from the instance channel do.
  std::vector<std::string> installs;
  startup::processInstanceInbox().attachInstallReceiver(
      [&](const std::string& url) { installs.push_back(url); });
  const std::string url = "wsp://example.com/a.jad";
  window::CopyData data{forms::kInstallRequestData, static_cast<std::uint32_t>(url.size()),
                        url.data()};
  window::sendMessage(forms, window::WM_COPYDATA, 0, reinterpret_cast<window::LParam>(&data));
  startup::processInstanceInbox().attachInstallReceiver(nullptr);
  EXPECT_EQ(installs, std::vector<std::string>{"http://example.com/a.jad"});

  // A flush within 40 ms of the last is dropped and the refresh timer catches up: the
  // class side is told to refresh its display. On a busy machine the first flush's blit may
  // take longer than that, and then the second is rightly sent too: the pair is tried again
  // until one is dropped (a flood of flushes would keep moving the timer on).
  graphics::ImageSurface image{};
  ASSERT_TRUE(graphics::createBitmap(image, 8, 8));
  const auto refreshed = [&] {
    const std::vector<std::int32_t> words = posted();
    return std::find(words.begin(), words.end(), 0x59) != words.end();
  };
  while (!refreshed()) {
    forms::form_flushGraphics(image, 0, 0, 8, 8);
    forms::form_flushGraphics(image, 0, 0, 8, 8);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!refreshed() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  graphics::deleteBitmap(image);

  // The screen turns: the form window follows the main window; in full screen it takes the
  // whole turned screen. The rotation word is posted while the turn still places the
  // windows: a message sent to the UI thread comes back once the turn is over.
  const auto turned = [&] { window::sendMessage(ui.mainWindow(), window::WM_NULL, 0, 0); };
  std::size_t words = posted().size();
  window::postMessage(ui.mainWindow(), kUiRotate, 0, 0);
  waitFor([&] { return posted().size() > words; });
  turned();
  EXPECT_EQ(window::getWindowRect(forms), window::getWindowRect(ui.mainWindow()));
  forms::form_setFullScreen(0, true);
  words = posted().size();
  window::postMessage(ui.mainWindow(), kUiRotate, 0, 0);
  waitFor([&] { return posted().size() > words; });
  turned();
  EXPECT_EQ(window::getWindowRect(forms), (window::Rect{0, 0, 240, 320}));
  words = posted().size();
  window::postMessage(ui.mainWindow(), kUiRotate, 0, 0);
  waitFor([&] { return posted().size() > words; });
  turned();
  EXPECT_EQ(window::getWindowRect(forms), (window::Rect{0, 0, 320, 240}));
  forms::form_setFullScreen(0, false);
  ui.stop();
  EXPECT_EQ(forms::formWindow(), window::kNoWindow);
  EXPECT_EQ(shutdowns.load(), 0);
}

TEST(CardWatcher, ReportsCardFoldersComingAndGoing) {
  const std::string root = ::testing::TempDir() + "card-root-" + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(root.c_str(), 0700), 0);
  std::mutex mutex;
  std::vector<std::string> changes;
  {
    CardWatcher watcher(root, {"Storage Card"}, [&](CardWatcher::Change change, const std::u16string& path) {
      std::lock_guard hold(mutex);
      changes.push_back((change == CardWatcher::Change::added ? "+" : "-") + std::string(path.begin(), path.end()));
    });
    ASSERT_TRUE(watcher.watching());
    const std::string card = root + "/Storage Card";
    const std::string other = root + "/Other";
    ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(card.c_str(), 0700), 0);
    ASSERT_EQ(::rmdir(card.c_str()), 0);
    ASSERT_EQ(::rename(other.c_str(), card.c_str()), 0);  // moved in
    ASSERT_EQ(::rename(card.c_str(), other.c_str()), 0);  // moved out
    ASSERT_EQ(::rmdir(other.c_str()), 0);
    FILE* file = std::fopen(card.c_str(), "w");  // a file of that name is no card
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    std::remove(card.c_str());
    waitFor([&] {
      std::lock_guard hold(mutex);
      return changes.size() >= 4;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(changes, (std::vector<std::string>{"+\\Storage Card", "-\\Storage Card", "+\\Storage Card",
                                               "-\\Storage Card"}));
  ::rmdir(root.c_str());
}

}  // namespace
}  // namespace brevanic::uithread
