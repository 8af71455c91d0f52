// The UI thread: the OS thread that owns the program's windows and runs their message loop.
// It holds the main window (class "Vorx", uithread/main_window.h) on the window system, and
// the presenter: with a window asked for and DISPLAY naming an X server, the screen
// (window/screen.h) is shown in an X11 window whose keyboard and pointer are injected as
// the device's keys and pen; without one the screen exists all the same, headless.
//
// The UI thread also holds the shell's parts of the screen around the main window (the
// task bar above, with the active window's title, which the shell's full-screen switch
// hides and shows, and the soft-key bar below: windows that take neither activation nor
// input) and serves its own requests, posted to the main window:
// showing the screen again, writing it as a PNG (SIGUSR1, and once at start with a
// snapshot path), turning it by 90 degrees (the main window moves and gets WM_SIZE), and
// sending the program to the background and back (another program to the front, then
// the program's window again: the form window when there is one, else the main window). SIGTERM and SIGINT close the main window, which asks the VM to
// shut down; so does closing the X11 window. Storage-card folders made or removed in the
// device root arrive as WM_FILECHANGEINFO.
//
// With the native forms asked for, the UI thread also makes the form window
// (forms/form_window.h) over the main window when the class side first needs it (a MIDlet's
// display): it shows the MIDlet's screens and takes the keys. Its activation stands for the main window's (the main window ignores losing the
// activation to it), a flush the form window's limit drops arms the main window's refresh
// timer, and install requests from a second instance go to the platform's services.
//
// Stopping closes the window unless it is closing already (then it is not a shutdown
// request) and joins the thread: the thread uses this object, the state block and the
// wake-up path until its loop has ended, so it never outlives them. Every loop on the
// thread ends after WM_CLOSE (a modal loop ends on WM_QUIT and passes it on), so the join
// waits only for the close itself, however slowly the thread is scheduled.
#pragma once

#include <atomic>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display/device_input.h"
#include "platform/event.h"
#include "runloop/vm_state.h"
#include "runloop/wakeup_path.h"
#include "system/property_store.h"
#include "system/storage_cards.h"
#include "uithread/main_window.h"
#include "uithread/platform_services.h"
#include "window/types.h"

namespace brevanic::display {
class X11Presenter;
}

namespace brevanic::uithread {

class CardWatcher;
class SignalRequests;

struct UiOptions {
  bool window = false;       // an X11 window when DISPLAY names a server
  std::int32_t scale = 2;    // window pixels per screen pixel
  std::string snapshotPath;  // where snapshots go; "" for none
  bool signals = false;      // take SIGTERM, SIGINT and SIGUSR1
  std::string cardRoot;      // the host folder of the device root to watch; "" for none
  std::vector<std::string> cardNames = std::vector<std::string>(
      std::begin(system::kStorageCardNames), std::end(system::kStorageCardNames));
  bool nativeForms = false;  // the form window over the main window
};

// The UI thread's own requests to its main window.
inline constexpr std::uint32_t kUiShowScreen = window::WM_APP + 0x201;
inline constexpr std::uint32_t kUiSnapshot = window::WM_APP + 0x202;
inline constexpr std::uint32_t kUiRotate = window::WM_APP + 0x203;
inline constexpr std::uint32_t kUiToggleForeground = window::WM_APP + 0x204;
// Arms the refresh timer wParam milliseconds from now (a flush the form window dropped).
inline constexpr std::uint32_t kUiArmRefresh = window::WM_APP + 0x206;
// Makes the form window (sent by the VM thread the first time it needs one).
inline constexpr std::uint32_t kUiStartForms = window::WM_APP + 0x207;

class UiThread final : private MainWindowHost, private display::DeviceInput {
 public:
  static constexpr int32_t kReadyWaitMs = 10000;

  UiThread(runloop::VmState& state, runloop::WakeupPath& wakeup,
           const system::PropertyStore& properties,
           PlatformServices& services = processPlatformServices(), UiOptions options = {});
  ~UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // Starts the thread and waits up to 10 s until its window exists; start-up goes on
  // without it after that.
  void start();
  // Closes the window unless it is closing already and joins the thread. A stop that
  // comes before the window exists (start gave up waiting) closes it once it is made.
  void stop();
  // Waits until the window has been closed and the thread's loop has ended; at once when
  // the thread does not run.
  void waitForClose();

  // The main window; kNoWindow before it exists and after it went away. Any thread.
  window::Hwnd mainWindow() const { return mainWindow_.load(std::memory_order_acquire); }
  // Brings the form window, or without one the main window, to the front, which activates
  // it. Any thread.
  void bringToFront();

  // 1 while the program is in the background; read by the run loop.
  const std::atomic<int32_t>& background() const { return window_.background(); }
  bool running() const { return thread_.joinable(); }
  // The X11 window's id, 0 when headless.
  std::uint32_t windowId() const { return windowId_.load(); }
  // Whether a snapshot could not be written (said on the debug output): the run then ends
  // as a failure. Any thread.
  bool snapshotFailed() const { return snapshotFailed_.load(); }

 private:
  static window::LResult windowProc(window::Hwnd window, std::uint32_t message,
                                    window::WParam wParam, window::LParam lParam);
  void main();
  void startPresenter();
  void placeShell();
  void writeSnapshot();
  void turnScreen();
  void startForms(window::Hwnd main);
  void makeFormWindow(window::Hwnd main);
  void stopForms();

  // MainWindowHost
  PlatformServices& services() override { return services_; }
  void setTimer(std::uint32_t id, std::uint32_t delayMs) override;
  void killTimer(std::uint32_t id) override;
  void postQuit() override;
  void pause(std::int32_t ms) override;
  bool shown() const override { return windowId_.load() != 0; }

  // DeviceInput (the presenter's input thread)
  void key(bool down, std::uint32_t virtualKey, std::uint32_t character, bool keypad,
           std::uint8_t scanCode) override;
  void releaseKeys() override;
  void pen(Pen pen, std::int32_t x, std::int32_t y) override;
  void rotate() override;
  void toggleForeground() override;
  void showTaskManager() override;
  void help() override;
  void close() override;
  void repaint() override;

  PlatformServices& services_;
  const UiOptions options_;
  std::atomic<bool> closing_{false};
  MainWindow window_;
  std::thread thread_;
  platform::Event ready_{platform::Event::Reset::manual};
  platform::Event ended_{platform::Event::Reset::manual};
  std::atomic<window::Hwnd> mainWindow_{window::kNoWindow};
  window::Hwnd taskBar_ = window::kNoWindow;     // UI thread
  window::Hwnd softKeyBar_ = window::kNoWindow;  // UI thread
  std::atomic<std::uint32_t> windowId_{0};
  std::atomic<bool> snapshotFailed_{false};
  // UI thread; shared with the screen's change listener, which any thread that draws may
  // be running while the UI thread drops it.
  std::shared_ptr<display::X11Presenter> presenter_;
  std::unique_ptr<SignalRequests> signals_;
  std::unique_ptr<CardWatcher> cards_;
};

}  // namespace brevanic::uithread
