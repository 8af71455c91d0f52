/*
 * Keeps the one active window, focus window and capture window in the shared window manager and
 * tells the windows concerned when they change. Each change is made under the manager's mutex and
 * its messages are sent after the mutex is released, because a receiving procedure, perhaps on
 * another thread, may call back into these functions. Foreground changes lead to activation, and
 * setFocus activates the top-level window before it moves the focus.
 */
#include "window/focus.h"

#include <algorithm>
#include <vector>

#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/shell_hook.h"
#include "window/styles.h"
#include "window/window_manager.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::window {

using detail::WindowManager;
using detail::WindowRecord;

Hwnd getActiveWindow() {
  std::lock_guard lock(wm().mutex);
  return wm().active;
}

Hwnd getForegroundWindow() { return getActiveWindow(); }

Hwnd setActiveWindow(Hwnd window) {
  Hwnd old;
  Hwnd target;
  {
    std::lock_guard lock(wm().mutex);
    target = wm().topLevelOf(window);
    if (window != kNoWindow && target == kNoWindow) return kNoWindow;
    const WindowRecord* t = wm().find(target);
    if (t != nullptr && t->destroying) return kNoWindow;
    old = wm().active;
    if (old == target) return old;
    wm().active = target;
  }
  detail::notifyShell(HSHELL_WINDOWACTIVATED, target);
  if (old != kNoWindow) sendMessage(old, WM_ACTIVATE, WA_INACTIVE, toParam(target));
  // With no window gaining activation there is none to take the focus over, so it is cleared here.
  if (target != kNoWindow)
    sendMessage(target, WM_ACTIVATE, WA_ACTIVE, toParam(old));
  else
    setFocus(kNoWindow);
  return old;
}

bool setForegroundWindow(Hwnd window) {
  if (window == kNoWindow) {
    setActiveWindow(kNoWindow);
    return true;
  }
  // Bit 0 is a flag, not part of the handle, and is masked off before the lookup.
  const std::uint32_t value = static_cast<std::uint32_t>(window);
  const Hwnd top = getTopLevel(Hwnd{value & ~1u});
  if (top == kNoWindow) return false;
  bringWindowToTop(top);
  if ((value & 1) != 0) {
    std::vector<Hwnd> owned;
    {
      std::lock_guard lock(wm().mutex);
      for (Hwnd h : wm().topLevels) {
        const WindowRecord* r = wm().find(h);
        if (r != nullptr && r->owner == top) owned.push_back(h);
      }
    }
    // Each window raised lands above the one before, so going from last to first leaves the first
    // in the list on top and keeps their relative order.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
      setWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  setActiveWindow(top);
  return true;
}

Hwnd getFocus() {
  std::lock_guard lock(wm().mutex);
  return wm().focus;
}

Hwnd setFocus(Hwnd window) {
  const Hwnd before = getFocus();
  if (window != kNoWindow) {
    Hwnd top;
    {
      std::lock_guard lock(wm().mutex);
      const WindowRecord* r = wm().find(window);
      if (r == nullptr || r->destroying || !wm().enabledOnScreen(*r)) return kNoWindow;
      top = wm().topLevelOf(window);
      // Clearing top here means that no activation is needed.
      if (wm().active == top) top = kNoWindow;
    }
    if (top != kNoWindow) setActiveWindow(top);
  }
  Hwnd old;
  {
    std::lock_guard lock(wm().mutex);
    // Activation has sent messages whose handlers may have destroyed the window or moved the
    // focus, so both are read afresh. The answer is still the focus from before the call, not one
    // set in passing by the activation.
    if (window != kNoWindow && wm().find(window) == nullptr) return kNoWindow;
    old = wm().focus;
    if (old == window) return before;
    wm().focus = window;
  }
  if (old != kNoWindow) sendMessage(old, WM_KILLFOCUS, static_cast<WParam>(toParam(window)), 0);
  if (window != kNoWindow) sendMessage(window, WM_SETFOCUS, static_cast<WParam>(toParam(old)), 0);
  return before;
}

Hwnd getNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous) {
  std::lock_guard lock(wm().mutex);
  const WindowRecord* d = wm().find(dialog);
  if (d == nullptr) return kNoWindow;
  std::vector<Hwnd> order = d->children;
  if (previous) std::reverse(order.begin(), order.end());
  auto qualifies = [&](Hwnd h) {
    const WindowRecord* r = wm().find(h);
    return r != nullptr && (r->style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) ==
                               (WS_TABSTOP | WS_VISIBLE);
  };
  const auto at = std::find(order.begin(), order.end(), control);
  // The search starts just after control, or at 0 when it is not a child. With three children and
  // control last, start is 3 and 3 % 3 wraps to the first; without children the loop never
  // divides.
  const std::size_t start = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin()) + 1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Hwnd candidate = order[(start + i) % order.size()];
    if (candidate != control && qualifies(candidate)) return candidate;
  }
  return control;
}

Hwnd setCapture(Hwnd window) {
  Hwnd old;
  {
    std::lock_guard lock(wm().mutex);
    if (window != kNoWindow && wm().find(window) == nullptr) return kNoWindow;
    old = wm().capture;
    wm().capture = window;
  }
  // Taking the capture again for the same window sends nothing.
  if (old != kNoWindow && old != window) sendMessage(old, WM_CAPTURECHANGED, 0, toParam(window));
  return old;
}

bool releaseCapture() {
  setCapture(kNoWindow);
  return true;
}

Hwnd getCapture() {
  std::lock_guard lock(wm().mutex);
  return wm().capture;
}

}  // namespace brevanic::window
