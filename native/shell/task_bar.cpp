/*
 * Runs a strip that paints the active window's title and stores no text of its own. Shell-hook
 * messages only invalidate it, and the next paint reads the current title. createTaskBar registers
 * the window both with the menu-bar registry, for shFullScreen, and as the shell hook;
 * destroyTaskBar undoes both before the window goes.
 */
#include "shell/task_bar.h"

#include <string>

#include "shell/menu_bar.h"
#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_text.h"
#include "window/message_numbers.h"
#include "window/shell_hook.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::shell {

namespace {

using namespace window;

constexpr std::int32_t kTextInset = 4;  // bar edge to title

void paint(Hwnd bar) {
  PaintStruct ps;
  const Hdc dc = beginPaint(bar, ps);
  const Hwnd active = getActiveWindow();
  const std::u16string title = active == kNoWindow ? std::u16string() : getWindowText(active);
  const Rect client = getClientRect(bar);
  Rect text{kTextInset, 0, client.width() - kTextInset, client.height()};
  setBkMode(dc, TRANSPARENT);
  setTextColor(dc, getSysColor(COLOR_CAPTIONTEXT));
  // The length -1 means that the text runs to its terminating zero.
  drawText(dc, title.c_str(), -1, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  endPaint(bar, ps);
}

LResult taskBarProc(Hwnd bar, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_SHELLHOOK:
      invalidateRect(bar, nullptr, true);
      return 0;
    case WM_PAINT:
      paint(bar);
      return 0;
    default:
      return defWindowProc(bar, message, wParam, lParam);
  }
}

}  // namespace

Hwnd createTaskBar(const Rect& rect) {
  WindowClass windowClass;
  // The class outlives the window, so a second task bar finds it registered and skips this step.
  if (!getClassInfo(kTaskBarClass, windowClass)) {
    windowClass.name = kTaskBarClass;
    windowClass.proc = taskBarProc;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.background = brushFromColourIndex(COLOR_ACTIVECAPTION);
    registerClass(windowClass);
  }
  // WS_DISABLED keeps mouse input away, WS_EX_NOACTIVATE keeps it from becoming the active window
  // whose title it shows.
  const Hwnd bar = createWindowEx(WS_EX_NOACTIVATE, kTaskBarClass, u"", WS_POPUP | WS_VISIBLE | WS_DISABLED,
                                  rect.left, rect.top, rect.width(), rect.height(), kNoWindow, 0);
  if (bar == kNoWindow) return kNoWindow;
  setShellTaskBar(bar);
  registerShellHookWindow(bar);
  return bar;
}

void destroyTaskBar(Hwnd taskBar) {
  if (taskBar == kNoWindow) return;
  // Both references are cleared first, so that neither hook messages nor shFullScreen reach a
  // destroyed window.
  registerShellHookWindow(kNoWindow);
  setShellTaskBar(kNoWindow);
  destroyWindow(taskBar);
}

}  // namespace brevanic::shell
