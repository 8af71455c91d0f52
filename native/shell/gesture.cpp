/*
 * Runs a nested message loop until the hold timer fires, the pen moves too far or lifts, or the
 * loop gets a quit. All three exits share one cleanup of timer and capture. Only then is the
 * gesture answered or sent, so its handler runs after the wait is undone.
 */
#include "shell/gesture.h"

#include <cstdlib>

#include "window/focus.h"
#include "window/input.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/timers.h"
#include "window/window_tree.h"

namespace brevanic::shell {

using namespace window;

namespace {

constexpr std::uintptr_t kHoldTimer = 0xBEEF;

}  // namespace

LResult shRecognizeGesture(const GestureInfo& info) {
  const Hwnd client = info.client;
  if (!isWindow(client)) return 0;
  const Hwnd captureBefore = getCapture();
  setTimer(client, kHoldTimer, (info.flags & SHRG_LONGDELAY) != 0 ? 2 * kHoldMs : kHoldMs);
  setCapture(client);
  bool held = false;
  bool quit = false;
  Message m;
  for (;;) {
    if (!getMessage(m)) {
      quit = true;
      break;
    }
    if (m.window == client && m.message == WM_TIMER && m.wParam == kHoldTimer) {
      held = true;
      break;
    }
    if (m.window == client && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
      const Point p{xFromLParam(m.lParam), yFromLParam(m.lParam)};
      // The limit counts per axis and is inclusive: after a press at (100, 100), (105, 95) is
      // still, but x = 106 ends the wait.
      const bool still = std::abs(p.x - info.down.x) <= kHoldSlack && std::abs(p.y - info.down.y) <= kHoldSlack;
      if (m.message == WM_LBUTTONUP || !still) {
        postMessage(m.window, m.message, m.wParam, m.lParam);
        break;
      }
      continue;
    }
    translateMessage(m);
    dispatchMessage(m);
  }
  killTimer(client, kHoldTimer);
  // A capture the client already had, or one since taken by another window, is left alone.
  if (getCapture() == client && captureBefore != client) releaseCapture();
  if (quit) {
    // This loop consumed the quit, so it is posted again with its exit code for the caller's loop.
    postQuitMessage(static_cast<std::int32_t>(m.wParam));
    return 0;
  }
  if (!held) return 0;
  if ((info.flags & SHRG_RETURNCMD) != 0) return GN_CONTEXTMENU;
  GestureNotify notify{{client, static_cast<std::uintptr_t>(getWindowLong(client, GWL_ID)), GN_CONTEXTMENU},
                       info.down};
  const Hwnd target = (info.flags & SHRG_NOTIFYPARENT) != 0 ? getParent(client) : client;
  // The notification lives on this stack frame, so a receiver must not keep the pointer.
  return sendMessage(target, WM_NOTIFY, notify.header.id, reinterpret_cast<LParam>(&notify));
}

}  // namespace brevanic::shell
