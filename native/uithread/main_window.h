// The main window: the program's top-level window on the UI thread. Its procedure turns
// keys, typed characters, the pen, rotation and the window timer into packed events for the
// VM thread (through the wake-up path), activation into run-state requests, and URL
// requests, help and storage-card notifications into calls of the platform's services. A
// web URL comes here only after the user's yes (the class side asks, docs/ams.md): the window
// starts the browser with it and keeps the class side running while the browser takes the
// front; help shows the page of the user's UI language. While the screen is shown, the
// browser's failure box and the help are windows the main window owns.
//
// It covers the screen's width and the screen's height less two bars (26 pixels each, 52
// on a screen wider than 320), below the top bar; pen positions are in its own pixels.
//
// Private messages: WM_USER + 0x5F media notification (wParam slot, lParam value),
// WM_USER + 0x61 the task manager, WM_USER + 0x66 a URL request (wParam the address of the
// URL, a std::u16string of the sender's that stays valid until the window has copied it:
// the window answers the send at once, before it starts the browser), WM_USER + 0xC9 socket
// notification; WM_FILECHANGEINFO carries a FileChangeInfo the window frees.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "runloop/vm_state.h"
#include "runloop/wakeup_path.h"
#include "system/property_store.h"
#include "uithread/platform_services.h"
#include "window/message_numbers.h"
#include "window/types.h"

namespace brevanic::uithread {

// What the main window needs from the UI thread around it.
class MainWindowHost {
 public:
  virtual ~MainWindowHost() = default;
  virtual PlatformServices& services() = 0;
  // The window's timer with that id: set to fire every `delayMs`, or killed.
  virtual void setTimer(std::uint32_t id, std::uint32_t delayMs) = 0;
  virtual void killTimer(std::uint32_t id) = 0;
  // Ends the UI thread's message loop.
  virtual void postQuit() = 0;
  // Gives the VM thread time to deliver a pause request.
  virtual void pause(std::int32_t ms) = 0;
  // Whether a person sees the screen (it is shown in a window): the main window's boxes and
  // its help are then windows over it, else the platform's services answer alone.
  virtual bool shown() const = 0;
};

class MainWindow {
 public:
  static constexpr std::uint32_t kRefreshTimer = 0x1234;
  static constexpr std::uint32_t kMediaNotification = window::WM_USER + 0x5F;
  static constexpr std::uint32_t kShowTaskManager = window::WM_USER + 0x61;
  static constexpr std::uint32_t kUrlRequest = window::WM_USER + 0x66;
  static constexpr std::uint32_t kSocketNotification = window::WM_USER + 0xC9;
  static constexpr std::uint32_t kActionKey = 0x86;
  static constexpr std::int64_t kOneDayMs = 86400000;
  static constexpr std::int32_t kPauseDeliveryMs = 50;

  MainWindow(runloop::VmState& state, runloop::WakeupPath& wakeup,
             const system::PropertyStore& properties, MainWindowHost& host,
             std::atomic<bool>& closing);

  // The window procedure for the messages it handles; others go to `fallback` (the
  // platform's default procedure).
  window::LResult handle(window::Hwnd hwnd, std::uint32_t message, window::WParam wParam,
                         window::LParam lParam, window::WindowProc fallback);

  // The window's rectangle on a screen of that size.
  struct Rect {
    std::int32_t x, y, width, height;
  };
  static Rect placement(std::int32_t screenWidth, std::int32_t screenHeight);

  // Arms the refresh timer for the earlier of the armed deadline and `deadline` (absolute
  // milliseconds); a delay that does not fit 32 bits arms one day.
  void setWindowTimer(std::int64_t now, std::int64_t deadline);
  // Sets the refresh timer to `delayMs`, or to one day when `overflow`.
  void setTimerDelay(std::uint32_t delayMs, bool overflow);

  // Read by the run loop.
  const std::atomic<std::int32_t>& background() const { return background_; }
  std::int64_t armedDeadline() const { return armedDeadline_; }

 private:
  void post(std::int32_t packedEvent);
  void activate(bool active);
  void keyMessage(std::uint32_t message, std::uint32_t virtualKey, window::LParam lParam);
  void pointerMessage(std::uint32_t message, window::LParam lParam);
  window::Hwnd boxOwner(window::Hwnd hwnd) const;
  void urlRequest(window::Hwnd hwnd, const std::u16string& url);
  void help(window::Hwnd hwnd);

  runloop::VmState& state_;
  runloop::WakeupPath& wakeup_;
  const system::PropertyStore& properties_;
  MainWindowHost& host_;
  std::atomic<bool>& closing_;
  std::atomic<std::int32_t> background_{0};
  bool keepRunning_ = false;
  bool penDown_ = false;
  bool actionKey_ = false;
  std::int64_t armedDeadline_ = 0;
};

}  // namespace brevanic::uithread
