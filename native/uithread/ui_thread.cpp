/*
 * Runs the program's user interface on a thread of its own: main() builds the shell bars and the
 * main window, starts the helpers, runs the message loop and takes everything down again. The
 * callbacks for signals, cards and forms, and requests such as rotate(), post or send messages to
 * the main window; windowProc then does the work on this thread and leaves the other messages to
 * window_. start() waits for the window to be ready, and stop() asks it to close and joins the
 * thread. closing_ and mainWindow_ are shared between the two sides.
 */
#include "uithread/ui_thread.h"

#include <algorithm>
#include <cstdlib>

#include "display/png_snapshot.h"
#include "display/x11_presenter.h"
#include "forms/form_senders.h"
#include "forms/form_window.h"
#include "platform/debug_output.h"
#include "platform/system_time.h"
#include "shell/menu_bar.h"
#include "shell/task_bar.h"
#include "system/text_conversion.h"
#include "uithread/card_watcher.h"
#include "uithread/file_change_info.h"
#include "uithread/signal_requests.h"
#include "window/compositor.h"
#include "window/default_window_proc.h"
#include "window/focus.h"
#include "window/input.h"
#include "window/message_loop.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/timers.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::uithread {

namespace {

constexpr const char* kMainWindowClass = "Vorx";
constexpr const char16_t* kMainWindowTitle = u"Brevanic Vorx MIDP 2.0";
// The shell's bar below the main window, in the button colour, where the menu bars go
// (the task bar above is the shell's, shell/task_bar.h). It takes neither activation nor
// input.
constexpr const char* kSoftKeyBarClass = "VorxSoftKeyBar";
constexpr std::uint32_t kBarStyle = window::WS_POPUP | window::WS_VISIBLE | window::WS_DISABLED;

// A UiThread can be started again after a stop, so a name that is already registered is left as it
// is, with the procedure it first got.
void registerOnce(const char* name, window::WindowProc proc, std::uintptr_t background) {
  window::WindowClass windowClass;
  if (window::getClassInfo(name, windowClass)) return;
  windowClass.name = name;
  windowClass.proc = proc;
  windowClass.style = window::CS_HREDRAW | window::CS_VREDRAW;
  windowClass.background = background;
  window::registerClass(windowClass);
}

}  // namespace

// window_ gets this object as its host and a reference to closing_, so the window and stop() work
// on the same flag.
UiThread::UiThread(runloop::VmState& state, runloop::WakeupPath& wakeup,
                   const system::PropertyStore& properties, PlatformServices& services,
                   UiOptions options)
    : services_(services),
      options_(std::move(options)),
      window_(state, wakeup, properties, *this, closing_) {}

UiThread::~UiThread() { stop(); }

void UiThread::start() {
  if (thread_.joinable()) return;
  // The flag and the events are set back before the thread exists. After an earlier stop closing_
  // is still true, and main() would close its new window at once.
  closing_.store(false, std::memory_order_release);
  ready_.reset();
  ended_.reset();
  thread_ = std::thread([this] { main(); });
  // The wait is bounded: after kReadyWaitMs start() returns even if the window is not there yet.
  ready_.wait_for(kReadyWaitMs);
}

// Must be called from a thread other than the UI thread, since a thread cannot join itself. Once
// joined, a further call does nothing, so the destructor may follow an explicit stop().
void UiThread::stop() {
  if (!thread_.joinable()) return;
  // Sequentially consistent with main()'s store of the window: either this close finds
  // the window, or the thread finds the flag once the window exists.
  if (!closing_.exchange(true)) {
    const window::Hwnd main = mainWindow_.load();
    window::killTimer(main, MainWindow::kRefreshTimer);
    window::postMessage(main, window::WM_CLOSE, 0, 0);
  }
  thread_.join();
}

// main() sets ended_ as its last step, but the thread stays joinable after that: stop() is still
// needed to join it.
void UiThread::waitForClose() {
  if (thread_.joinable()) ended_.wait();
}

void UiThread::bringToFront() {
  // Until the form window has been made, formWindow() has none to give and the main window comes
  // to the front instead.
  const window::Hwnd forms = options_.nativeForms ? forms::formWindow() : window::kNoWindow;
  window::setForegroundWindow(forms != window::kNoWindow ? forms : mainWindow());
}

void UiThread::main() {
  registerOnce(kMainWindowClass, windowProc, window::brushFromColourIndex(window::COLOR_WINDOW));
  registerOnce(kSoftKeyBarClass, window::defWindowProc, window::brushFromColourIndex(window::COLOR_BTNFACE));
  window::MessageLoop loop;
  const MainWindow::Rect r = MainWindow::placement(window::screen().width(), window::screen().height());
  taskBar_ = shell::createTaskBar({0, 0, r.width, r.y});
  // r.y is the height of the top bar and serves as this bar's height too. On a 240 by 320 screen
  // the main window starts at 26 and is 268 high, so this bar starts at 294 and ends at 320.
  softKeyBar_ = window::createWindowEx(window::WS_EX_NOACTIVATE, kSoftKeyBarClass, u"", kBarStyle, 0,
                                       r.y + r.height, r.width, r.y, window::kNoWindow, 0, nullptr);
  // The last argument comes back in the CreateStruct of WM_NCCREATE, which is how the static
  // windowProc finds this object.
  const window::Hwnd main = window::createWindowEx(0, kMainWindowClass, kMainWindowTitle,
                                                   window::WS_VISIBLE, r.x, r.y, r.width, r.height,
                                                   window::kNoWindow, 0, this);
  mainWindow_.store(main);
  // A stop before the window existed found nothing to close.
  if (main != window::kNoWindow && closing_.load()) window::postMessage(main, window::WM_CLOSE, 0, 0);
  if (main != window::kNoWindow) {
    startForms(main);
    startPresenter();
    if (options_.signals) {
      // Runs on the signal reader's thread, so it only posts; the close or the snapshot itself
      // happens in windowProc's thread.
      signals_ = std::make_unique<SignalRequests>([main](SignalRequests::Request request) {
        window::postMessage(main, request == SignalRequests::Request::close ? window::WM_CLOSE : kUiSnapshot, 0, 0);
      });
    }
    if (!options_.cardRoot.empty()) {
      cards_ = std::make_unique<CardWatcher>(
          options_.cardRoot, options_.cardNames,
          [main](CardWatcher::Change change, const std::u16string& path) {
            auto* info = new FileChangeInfo{change == CardWatcher::Change::added ? kDriveAdded : kDriveRemoved, path};
            // Once posted, the info belongs to the main window, which frees it. A refused post has
            // no receiver, so it is freed here.
            if (!window::postMessage(main, window::WM_FILECHANGEINFO, 0, reinterpret_cast<window::LParam>(info)))
              delete info;
          });
    }
    // Written before ready_ is set, so a failure is already in snapshotFailed_ when ready_ lets
    // start() go on.
    if (!options_.snapshotPath.empty()) writeSnapshot();
  }
  // Set without a window too, so that a failed creation does not hold start() for the whole wait.
  ready_.set();
  if (main != window::kNoWindow) loop.run();
  // The helpers that post to the main window stop before its handle is cleared. The change
  // listener goes before presenter_, because it holds its own share of the presenter and would
  // keep it alive past the reset.
  stopForms();
  cards_.reset();
  signals_.reset();
  shell::destroyTaskBar(taskBar_);
  window::destroyWindow(softKeyBar_);
  window::screen().setChangeListener(nullptr);
  presenter_.reset();
  windowId_ = 0;
  mainWindow_.store(window::kNoWindow, std::memory_order_release);
  ended_.set();
}

void UiThread::startForms(window::Hwnd main) {
  if (!options_.nativeForms) return;
  // The VM thread drops the flush; the main window's timer is armed on this thread.
  forms::setRefreshTimerHook([main](std::int64_t now, std::int64_t deadline) {
    // The deadline travels as a delay, 0 when it has already passed. With now at 1200 and a
    // deadline of 1500 the message carries 300, which windowProc adds to the time at which it
    // handles the message.
    window::postMessage(main, kUiArmRefresh, static_cast<window::WParam>(std::max<std::int64_t>(deadline - now, 0)), 0);
  });
  // Sent, not posted: the caller waits until the UI thread has made the form window, which then
  // belongs to the thread that runs the loop.
  forms::setFormWindowStarter([main] { window::sendMessage(main, kUiStartForms, 0, 0); });
}

void UiThread::makeFormWindow(window::Hwnd main) {
  forms::FormWindowOptions forms;
  forms.mainWindow = main;
  // The callback uses this object, so the form window must not outlive it; stopForms() destroys
  // the window before main() ends.
  forms.installRequest = [this](const std::string& url) { services_.installRequest(url); };
  forms::createFormWindow(forms);
}

void UiThread::stopForms() {
  if (!options_.nativeForms) return;
  // The hooks go first, so that no new form window is asked for through them once the old one is
  // being destroyed.
  forms::setFormWindowStarter(nullptr);
  forms::setRefreshTimerHook(nullptr);
  forms::destroyFormWindow();
}

void UiThread::startPresenter() {
  const char* display = std::getenv("DISPLAY");
  // Running without a window on the desktop is a normal mode: it is chosen by the options, by an
  // unset or empty DISPLAY, or by a presenter that fails to open. presenter_ then stays null, and
  // its users test for that.
  if (!options_.window || display == nullptr || *display == '\0') return;
  std::string error;
  presenter_ = display::X11Presenter::open(nullptr, window::screen().width(), window::screen().height(),
                                           options_.scale, system::utf16ToUtf8String(kMainWindowTitle),
                                           *this, error);
  if (presenter_ == nullptr) {
    platform::debug_write("brevanic: no window (" + error + "), running headless\n");
    return;
  }
  windowId_ = presenter_->windowId();
  std::shared_ptr<display::X11Presenter> presenter = presenter_;
  const window::Hwnd main = mainWindow();
  // The listener only marks the changed area and posts; the drawing is done by kUiShowScreen on
  // the UI thread. It captures the presenter and the handle by value and so needs nothing of this
  // object.
  window::screen().setChangeListener([presenter, main](const window::Rect& changed) {
    presenter->markChanged(changed);
    window::postMessage(main, kUiShowScreen, 0, 0);
  });
  presenter_->show(window::screen(), true);
}

window::LResult UiThread::windowProc(window::Hwnd window, std::uint32_t message,
                                     window::WParam wParam, window::LParam lParam) {
  using namespace brevanic::window;
  // Messages that arrive before this one find no object in the window's user data and go to the
  // default procedure.
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
    setWindowLong(window, GWL_USERDATA, reinterpret_cast<std::intptr_t>(cs->createParams));
  }
  auto* self = reinterpret_cast<UiThread*>(getWindowLong(window, GWL_USERDATA));
  if (self == nullptr) return defWindowProc(window, message, wParam, lParam);
  switch (message) {
    case kUiShowScreen:
      if (self->presenter_ != nullptr) self->presenter_->show(screen());
      return 0;
    case kUiSnapshot:
      self->writeSnapshot();
      return 0;
    case kUiRotate:
      self->turnScreen();
      return 0;
    case kUiStartForms:
      self->makeFormWindow(window);
      return 0;
    case kUiArmRefresh: {
      const std::int64_t now = OPL_os_currentTimeMillis();
      self->window_.setWindowTimer(now, now + static_cast<std::int64_t>(wParam));
      return 0;
    }
    case WM_ACTIVATE: {
      // Losing the activation to the form window (or the form window's own loss passed on
      // as the main window's) leaves the program running: the form window stands for it.
      const Hwnd gaining = toHwnd(static_cast<std::uintptr_t>(lParam));
      const Hwnd forms = forms::formWindow();
      // The test for kNoWindow matters: when no window gains the activation, gaining could
      // otherwise match a form window that does not exist, and the program would miss that it went
      // to the background. Gaining the activation always goes on to window_.
      if (loWord(wParam) == WA_INACTIVE && forms != kNoWindow && (gaining == forms || gaining == window))
        return 0;
      return self->window_.handle(window, message, wParam, lParam, defWindowProc);
    }
    case kUiToggleForeground: {
      // Another program to the front, or the program back. With the form window it is the
      // one activated and kept above the main window: activating the main window instead
      // would only take the activation from it and cover its screen.
      const Hwnd active = getActiveWindow();
      if (active == window || (active != kNoWindow && active == forms::formWindow())) {
        setForegroundWindow(kNoWindow);
      } else {
        self->bringToFront();
      }
      return 0;
    }
    default:
      return self->window_.handle(window, message, wParam, lParam, defWindowProc);
  }
}

void UiThread::setTimer(std::uint32_t id, std::uint32_t delayMs) {
  window::setTimer(mainWindow(), id, delayMs);
}

void UiThread::killTimer(std::uint32_t id) { window::killTimer(mainWindow(), id); }

void UiThread::postQuit() { window::postQuitMessage(0); }

void UiThread::pause(std::int32_t ms) {
  // Nobody else can set this fresh event, so the wait runs for its full time and acts as a sleep.
  platform::Event(platform::Event::Reset::manual).wait_for(ms);
}

// Repeats the layout of main() for the screen's present size. The flags keep the stacking order
// and the activation as they are, so a turn does not bring the main window over the form window.
void UiThread::placeShell() {
  const window::Screen& screen = window::screen();
  const MainWindow::Rect r = MainWindow::placement(screen.width(), screen.height());
  constexpr std::uint32_t kFlags = window::SWP_NOZORDER | window::SWP_NOACTIVATE;
  window::setWindowPos(taskBar_, window::kNoWindow, 0, 0, r.width, r.y, kFlags);
  window::setWindowPos(softKeyBar_, window::kNoWindow, 0, r.y + r.height, r.width, r.y, kFlags);
  window::setWindowPos(mainWindow(), window::kNoWindow, r.x, r.y, r.width, r.height, kFlags);
}

void UiThread::writeSnapshot() {
  if (options_.snapshotPath.empty()) return;
  // What waits to be painted is painted first.
  window::detail::paintDamage();
  std::string failure;
  window::screen().read([&](const graphics::ImageSurface& s) { failure = display::writePng(s, options_.snapshotPath); });
  if (failure.empty()) {
    platform::debug_write("SNAPSHOT " + options_.snapshotPath + "\n");
    return;
  }
  // A later snapshot that succeeds leaves this flag set.
  snapshotFailed_.store(true);
  platform::debug_write("SNAPSHOT failed: " + options_.snapshotPath + ": " + failure + "\n");
}

void UiThread::turnScreen() {
  window::Screen& screen = window::screen();
  const std::int32_t orientation = screen.orientation();
  // configure takes the size of the unturned panel, while the screen reports its turned size. At
  // 90 degrees a screen of 320 by 240 is a panel of 240 by 320, so the sides are swapped back; the
  // new orientation is 180. From 270 the next turn gives 0.
  const bool upright = orientation % 180 == 0;
  const std::int32_t panelWidth = upright ? screen.width() : screen.height();
  const std::int32_t panelHeight = upright ? screen.height() : screen.width();
  const window::Rect before = window::getWindowRect(mainWindow());
  screen.configure(panelWidth, panelHeight, (orientation + 90) % 360);
  if (presenter_ != nullptr) presenter_->resize(screen.width(), screen.height());
  // The form window first: the main window's new size tells the class side the screen
  // turned, and what it then asks of the form window must already be the turned size.
  forms::placeFormWindow();
  shell::placeMenuBars();
  placeShell();
  const MainWindow::Rect r = MainWindow::placement(screen.width(), screen.height());
  // A turn that keeps the window's size sends no WM_SIZE of its own.
  if (before.width() == r.width && before.height() == r.height)
    window::sendMessage(mainWindow(), window::WM_SIZE, 0, window::makeLParam(r.width, r.height));
}

void UiThread::key(bool down, std::uint32_t virtualKey, std::uint32_t character, bool keypad,
                   std::uint8_t scanCode) {
  window::injectKey(virtualKey, down, static_cast<char16_t>(character), keypad, scanCode);
}

void UiThread::releaseKeys() { window::releaseAllKeys(); }

void UiThread::pen(Pen pen, std::int32_t x, std::int32_t y) {
  window::injectPointer(pen == Pen::down ? window::PointerAction::down
                        : pen == Pen::up ? window::PointerAction::up
                                         : window::PointerAction::move,
                        {x, y});
}

// These requests only post, so the caller does not wait, and the screen, the presenter and the
// windows are changed on the UI thread, in the order of its messages.
void UiThread::rotate() { window::postMessage(mainWindow(), kUiRotate, 0, 0); }
void UiThread::toggleForeground() { window::postMessage(mainWindow(), kUiToggleForeground, 0, 0); }
void UiThread::showTaskManager() { window::postMessage(mainWindow(), MainWindow::kShowTaskManager, 0, 0); }

void UiThread::help() { window::postMessage(mainWindow(), window::WM_HELP, 0, 0); }
void UiThread::close() { window::postMessage(mainWindow(), window::WM_CLOSE, 0, 0); }
void UiThread::repaint() { window::postMessage(mainWindow(), kUiShowScreen, 0, 0); }

}  // namespace brevanic::uithread
