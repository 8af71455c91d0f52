/*
 * Translates the main window's messages into packed events for the VM, calls on the host's
 * services, and changes of the VM's run state. handle offers each message to the media hook first,
 * then dispatches it; keys and pointer moves go through small state machines that filter out
 * echoes and stray moves. Events leave through the wakeup path, while activation asks for the
 * running or paused state. keepRunning_, the action key, the pen and the armed deadline are
 * carried from one message to the next.
 */
#include "uithread/main_window.h"

#include <cstdio>

#include <memory>

#include "events/packed_event.h"
#include "keys/device_metrics.h"
#include "keys/key_codes.h"
#include "keys/key_tables.h"
#include "keys/keyboard_state.h"
#include "system/locale_table.h"
#include "uithread/file_change_info.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "window/virtual_keys.h"

namespace brevanic::uithread {

namespace {

bool startsWith(const std::u16string& text, std::u16string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

MainWindow::MainWindow(runloop::VmState& state, runloop::WakeupPath& wakeup,
                       const system::PropertyStore& properties, MainWindowHost& host,
                       std::atomic<bool>& closing)
    : state_(state), wakeup_(wakeup), properties_(properties), host_(host), closing_(closing) {}

MainWindow::Rect MainWindow::placement(std::int32_t screenWidth, std::int32_t screenHeight) {
  const std::int32_t bar = keys::barHeight(screenWidth);
  // The last value is a height, with one bar left free above and one below: a bar of 26 on a
  // screen 320 high gives 268.
  return {0, bar, screenWidth, screenHeight - 2 * bar};
}

void MainWindow::post(std::int32_t packedEvent) { wakeup_.post(packedEvent); }

window::LResult MainWindow::handle(window::Hwnd hwnd, std::uint32_t message, window::WParam wParam,
                                   window::LParam lParam, window::WindowProc fallback) {
  using namespace window;
  std::int32_t result = 0;
  // A message the hook takes goes no further, and its result is the window's answer.
  if (host_.services().mediaHook(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_DESTROY:
      host_.postQuit();
      // A window closed from outside asks the VM to shut down.
      if (!closing_.exchange(true, std::memory_order_acq_rel))
        wakeup_.post(runloop::WakeupPath::kShutdownRequest);
      return 0;
    case WM_SIZE:
      post(events::rotation(window::screen().orientation() / 90));
      return 0;
    case WM_ACTIVATE:
      activate(loWord(wParam) != WA_INACTIVE);
      return 0;
    case WM_PAINT:
      return fallback(hwnd, message, wParam, lParam);  // validates; nothing is drawn
    case WM_HELP:
      help(hwnd);
      return fallback(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
      keyMessage(message, static_cast<std::uint32_t>(wParam), lParam);
      return 0;
    case WM_CHAR: {
      const auto character = static_cast<std::int32_t>(wParam);
      // Printable characters go out as they are and a backspace as -8; other control characters
      // are dropped.
      if (character >= 32) {
        post(events::charTyped(character));
      } else if (character == 8) {
        post(events::charTyped(-8));
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam != kRefreshTimer) return fallback(hwnd, message, wParam, lParam);
      // The timer serves one deadline. Clearing armedDeadline_ lets the next setWindowTimer arm it
      // again whatever its deadline.
      host_.killTimer(kRefreshTimer);
      armedDeadline_ = 0;
      post(events::kRefreshDisplay);
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      pointerMessage(message, lParam);
      return 0;
    case MM_WOM_OPEN:
    case MM_WOM_CLOSE:
    case MM_WOM_DONE:
      host_.services().waveOutput(message, wParam, lParam);
      return 0;
    case kMediaNotification:
      post(events::media(static_cast<std::int32_t>(wParam), 0, static_cast<std::int32_t>(lParam)));
      return 0;
    case kShowTaskManager:
      post(events::kShowTaskManager);
      return 0;
    case kUrlRequest: {
      // The string belongs to the waiting sender, so it must be copied before the reply releases
      // that thread.
      const std::u16string url = *reinterpret_cast<const std::u16string*>(wParam);
      // The sender may go on: the URL is copied.
      replyMessage(0);
      urlRequest(hwnd, url);
      return fallback(hwnd, message, wParam, lParam);
    }
    case kSocketNotification:
      host_.services().socketEvent(wParam, lParam);
      wakeup_.setWakeup();
      return 0;
    case WM_FILECHANGEINFO: {
      constexpr LParam kNoRecord = -4;
      if (lParam != 0 && lParam != kNoRecord) {
        // Takes ownership at once, so the record is freed even when its event is neither of the
        // two handled here.
        std::unique_ptr<FileChangeInfo> info(reinterpret_cast<FileChangeInfo*>(lParam));
        if (info->event == kDriveAdded || info->event == kDriveRemoved) {
          host_.services().rootChanged(info->event == kDriveRemoved ? 1 : 0, info->path);
          wakeup_.setWakeup();
        }
      }
      return fallback(hwnd, message, wParam, lParam);
    }
    default:
      return fallback(hwnd, message, wParam, lParam);
  }
}

void MainWindow::activate(bool active) {
  // In these modes activation changes nothing, and keepRunning_ is left as it was.
  if (properties_.get("TCKRunnerMIDP.URL") != nullptr || host_.services().formMenuMode()) return;
  if (active) {
    background_.store(0, std::memory_order_release);
    state_.requestState(runloop::kRunning, 0);
    wakeup_.setWakeup();
    return;
  }
  // keepRunning_ spares one deactivation only. After a URL request or the end key, the window may
  // lose the focus once without pausing the VM; the flag is then cleared and the next loss pauses
  // it.
  if (!keepRunning_) {
    state_.requestState(runloop::kPaused, 0);
    wakeup_.setWakeup();
    host_.pause(kPauseDeliveryMs);
    // Set only after the host's pause has returned, so background_ is still unchanged during that
    // call.
    background_.store(1, std::memory_order_release);
  }
  keepRunning_ = false;
}

void MainWindow::keyMessage(std::uint32_t message, std::uint32_t virtualKey, window::LParam lParam) {
  const bool down = message == window::WM_KEYDOWN;
  // The shift key's state as of this message: it travels in the same queue as the keys.
  if (virtualKey == window::VK_SHIFT) keys::processKeyboard().setShift(down);
  const std::int32_t code =
      keys::OPL_midp_virtualKeyToKeyCode(virtualKey, static_cast<std::uint32_t>(lParam));
  // Noted on press and release alike, and before the filter below, so it holds whatever becomes of
  // the key itself.
  if (code == keys::kEnd) keepRunning_ = true;
  // The action key itself goes on to be posted if it has a code. Only a Return after it is
  // swallowed, until that Return's release; a Return on its own passes as a normal key.
  if (virtualKey == kActionKey) {
    actionKey_ = true;
  } else if (actionKey_ && virtualKey == window::VK_RETURN) {
    // The Return that follows the action key is its echo: swallowed, and its release ends
    // the action key.
    if (!down) actionKey_ = false;
    return;
  }
  // Code 0 has nothing to post. The soft keys and clear stop here too, but the shift state and
  // flags above have been updated by then.
  if (code == 0 || code == keys::kSoftKey1 || code == keys::kSoftKey2 || code == keys::kClear)
    return;
  post(down ? events::keyPressed(code) : events::keyReleased(code));
}

void MainWindow::pointerMessage(std::uint32_t message, window::LParam lParam) {
  // The halves are taken without a sign, so -1 arrives as 65535 and is then cut by the coordinate
  // mask.
  const std::int32_t x = static_cast<std::int32_t>(lParam & 0xFFFF);
  const std::int32_t y = static_cast<std::int32_t>((lParam >> 16) & 0xFFFF);
  // Both coordinates are packed into one value, to which the cases below add the event's kind.
  const std::int32_t position = static_cast<std::int32_t>(
      (static_cast<std::uint32_t>(y & events::kWindowPointerYMask) << events::kPointerYShift) |
      (static_cast<std::uint32_t>(x & events::kPointerCoordinateMask) << events::kPointerXShift));
  switch (message) {
    case window::WM_LBUTTONDOWN:
      penDown_ = true;
      post(position + events::kPointerPressed);
      break;
    case window::WM_LBUTTONUP:
      // A release counts only after a press seen by this window, and the same flag keeps moves
      // without the pen down from being posted as drags.
      if (penDown_) {
        post(position + events::kPointerReleased);
        penDown_ = false;
      }
      break;
    default:
      if (penDown_) post(position + events::kPointerDragged);
      break;
  }
}

window::Hwnd MainWindow::boxOwner(window::Hwnd hwnd) const {
  return host_.shown() ? hwnd : window::kNoWindow;
}

void MainWindow::urlRequest(window::Hwnd hwnd, const std::u16string& url) {
  // Set before the scheme is looked at, so it also holds for a URL that neither branch takes.
  keepRunning_ = true;
  if (startsWith(url, u"tel:")) {
    // The prefix is cut off: "tel:555" dials "555". The comparison is case-sensitive.
    host_.services().makePhoneCall(url.substr(4));
  } else if (startsWith(url, u"http:") || startsWith(url, u"https:")) {
    host_.services().launchBrowser(boxOwner(hwnd), url);
  }
}

void MainWindow::help(window::Hwnd hwnd) {
  // A name such as "Vorx-help.0409.htm" takes 18 characters and the zero; the mask below keeps the
  // language at four digits, so it always fits.
  char page[32];
  std::snprintf(page, sizeof page, "%s-help.%04x.htm", "Vorx",
                static_cast<unsigned>(system::userDefaultUiLanguage()) & 0xFFFF);
  host_.services().launchHelp(boxOwner(hwnd), page);
}

void MainWindow::setWindowTimer(std::int64_t now, std::int64_t deadline) {
  // An earlier armed deadline stays: with 500 armed, a call for 800 changes nothing and one for
  // 300 replaces it. 0 means that none is armed.
  if (armedDeadline_ != 0 && armedDeadline_ < deadline) return;
  armedDeadline_ = deadline;
  // With now at 1000 and a deadline of 1250 the timer gets 250. A difference that an unsigned
  // 32-bit delay cannot hold is replaced by kOneDayMs.
  const std::int64_t delay = deadline - now;
  host_.setTimer(kRefreshTimer, static_cast<std::uint32_t>(
                                    delay < 0 || delay >= (std::int64_t{1} << 32) ? kOneDayMs : delay));
}

// Sets the same timer as setWindowTimer, but neither consults nor changes armedDeadline_.
void MainWindow::setTimerDelay(std::uint32_t delayMs, bool overflow) {
  host_.setTimer(kRefreshTimer, overflow ? static_cast<std::uint32_t>(kOneDayMs) : delayMs);
}

}  // namespace brevanic::uithread
