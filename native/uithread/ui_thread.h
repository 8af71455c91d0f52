// The UI thread: the OS thread that owns the program's windows and runs their message
// loop. Today it holds the main window (class "Vorx", no picture): it follows activation
// (the program to the foreground or background, which runs or pauses the class side),
// and a close of the window asks the VM to shut down. The native form window and the
// main window's input come with the user interface.
//
// Activation requests run state 3 and clears the background flag; deactivation requests
// state 1, gives the VM thread 50 ms to deliver the pause, then sets the background flag,
// which freezes class code in the run loop. Both are ignored while the property
// "TCKRunnerMIDP.URL" is set (the test runner keeps running in the background).
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/event.h"
#include "runloop/vm_state.h"
#include "runloop/wakeup_path.h"
#include "system/property_store.h"
#include "window/types.h"

namespace brevanic::uithread {

class UiThread {
 public:
  static constexpr int32_t kReadyWaitMs = 10000;
  static constexpr int32_t kStopWaitMs = 1000;
  static constexpr int32_t kPauseDeliveryMs = 50;

  UiThread(runloop::VmState& state, runloop::WakeupPath& wakeup,
           const system::PropertyStore& properties)
      : state_(state), wakeup_(wakeup), properties_(properties) {}
  ~UiThread() { stop(); }
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  // Starts the thread and waits up to 10 s until its window exists; start-up goes on
  // without it after that.
  void start();
  // Closes the window unless it is closing already and waits up to 1 s for the thread to
  // end. A thread that does not end in time is left to the end of the process.
  void stop();

  // The main window; kNoWindow before it exists and after it went away. Any thread.
  window::Hwnd mainWindow() const { return mainWindow_.load(std::memory_order_acquire); }
  // Brings the main window to the front, which activates it. Any thread.
  void bringToFront();

  // 1 while the program is in the background; read by the run loop.
  const std::atomic<int32_t>& background() const { return background_; }
  bool running() const { return thread_.joinable(); }

 private:
  static window::LResult windowProc(window::Hwnd window, std::uint32_t message,
                                    window::WParam wParam, window::LParam lParam);
  void main();
  void activate(bool foreground);

  runloop::VmState& state_;
  runloop::WakeupPath& wakeup_;
  const system::PropertyStore& properties_;
  std::thread thread_;
  platform::Event ready_{platform::Event::Reset::manual};
  platform::Event ended_{platform::Event::Reset::manual};
  std::atomic<window::Hwnd> mainWindow_{window::kNoWindow};
  std::atomic<int32_t> background_{0};
  std::atomic<bool> closing_{false};
};

}  // namespace brevanic::uithread
