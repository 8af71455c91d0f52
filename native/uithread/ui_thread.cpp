#include "uithread/ui_thread.h"

#include "window/default_window_proc.h"
#include "window/focus.h"
#include "window/message_loop.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/window_class.h"
#include "window/window_tree.h"

namespace brevanic::uithread {

namespace {

constexpr const char* kMainWindowClass = "Vorx";
constexpr const char16_t* kMainWindowTitle = u"Brevanic Vorx MIDP 2.0";

}  // namespace

void UiThread::start() {
  if (thread_.joinable()) return;
  closing_.store(false, std::memory_order_release);
  ready_.reset();
  ended_.reset();
  thread_ = std::thread([this] { main(); });
  ready_.wait_for(kReadyWaitMs);
}

void UiThread::stop() {
  if (!thread_.joinable()) return;
  if (!closing_.exchange(true, std::memory_order_acq_rel))
    window::postMessage(mainWindow(), window::WM_CLOSE, 0, 0);
  if (ended_.wait_for(kStopWaitMs))
    thread_.join();
  else
    thread_.detach();
}

void UiThread::bringToFront() { window::setForegroundWindow(mainWindow()); }

void UiThread::main() {
  window::WindowClass windowClass;
  if (!window::getClassInfo(kMainWindowClass, windowClass)) {
    windowClass.name = kMainWindowClass;
    windowClass.proc = windowProc;
    windowClass.style = window::CS_HREDRAW | window::CS_VREDRAW;
    window::registerClass(windowClass);
  }
  window::MessageLoop loop;
  const window::Hwnd main = window::createWindowEx(
      0, kMainWindowClass, kMainWindowTitle, 0, window::CW_USEDEFAULT, window::CW_USEDEFAULT,
      window::CW_USEDEFAULT, window::CW_USEDEFAULT, window::kNoWindow, 0, this);
  mainWindow_.store(main, std::memory_order_release);
  ready_.set();
  if (main != window::kNoWindow) loop.run();
  mainWindow_.store(window::kNoWindow, std::memory_order_release);
  ended_.set();
}

window::LResult UiThread::windowProc(window::Hwnd window, std::uint32_t message,
                                     window::WParam wParam, window::LParam lParam) {
  using namespace brevanic::window;
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
    setWindowLong(window, GWL_USERDATA, reinterpret_cast<std::intptr_t>(cs->createParams));
  }
  auto* self = reinterpret_cast<UiThread*>(getWindowLong(window, GWL_USERDATA));
  switch (message) {
    case WM_DESTROY:
      postQuitMessage(0);
      // A window closed from outside asks the VM to shut down.
      if (!self->closing_.exchange(true, std::memory_order_acq_rel))
        self->wakeup_.post(runloop::WakeupPath::kShutdownRequest);
      return 0;
    case WM_ACTIVATE:
      self->activate(loWord(wParam) != WA_INACTIVE);
      return 0;
    default:
      return defWindowProc(window, message, wParam, lParam);
  }
}

void UiThread::activate(bool foreground) {
  if (properties_.get("TCKRunnerMIDP.URL") != nullptr) return;
  if (foreground) {
    background_.store(0, std::memory_order_release);
    state_.requestState(runloop::kRunning, 0);
    wakeup_.setWakeup();
    return;
  }
  state_.requestState(runloop::kPaused, 0);
  wakeup_.setWakeup();
  platform::Event(platform::Event::Reset::manual).wait_for(kPauseDeliveryMs);
  background_.store(1, std::memory_order_release);
}

}  // namespace brevanic::uithread
