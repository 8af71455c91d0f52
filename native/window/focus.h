// Activation, keyboard focus and pointer capture. The screen is one desktop with one
// active top-level window (the foreground), one focus window and one capture window,
// whichever threads own them.
//
// Activating sends WM_ACTIVATE (WA_INACTIVE, the new window) to the window losing it and
// then WM_ACTIVATE (WA_ACTIVE or WA_CLICKACTIVE, the old window) to the one gaining it;
// the default procedure then gives the focus to the activated window unless the focus is
// already inside it. A focus change sends WM_KILLFOCUS (the new window) and then
// WM_SETFOCUS (the old window). Messages to windows of other threads are sent and wait
// for those threads.
#pragma once

#include "window/types.h"

namespace brevanic::window {

Hwnd getActiveWindow();
Hwnd getForegroundWindow();
// Activates the top-level window holding `window`; answers the window active before.
Hwnd setActiveWindow(Hwnd window);
// Brings the top-level window to the top of the z-order and activates it; with bit 0 of
// the handle set, the windows it owns come to the top above it. kNoWindow stands for
// another program coming to the front: the active window is deactivated (with no new
// window) and the focus is cleared.
bool setForegroundWindow(Hwnd window);

Hwnd getFocus();
// Gives the focus to a live, enabled window (activating its top-level window first) or
// takes it away with kNoWindow; answers the window that had it, or kNoWindow when the
// window cannot take the focus (the focus then stays where it was).
Hwnd setFocus(Hwnd window);

// The next (or with `previous` the preceding) child of `dialog` after `control` in
// z-order that has WS_TABSTOP and is visible and enabled, wrapping around; from
// kNoWindow the first (or last) such child. Answers `control` when no other qualifies.
Hwnd getNextDlgTabItem(Hwnd dialog, Hwnd control, bool previous);

// While a window holds the capture it receives every pointer message.
Hwnd setCapture(Hwnd window);
bool releaseCapture();
Hwnd getCapture();

}  // namespace brevanic::window
