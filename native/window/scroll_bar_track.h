// Inside the window system: painting a window's vertical scroll bar (the compositor) and
// following a press on it (the default window procedure).
#pragma once

#include "window/types.h"

namespace brevanic::window::detail {

// Paints the bar of a WS_VSCROLL window within `clip` (screen coordinates).
void paintVScroll(Hwnd window, const Rect& clip);
// A press at a screen point of the window's bar: sends the WM_VSCROLL codes of the part
// pressed and follows the pointer (capturing it) until it is let go.
LResult trackVScroll(Hwnd window, Point screenPoint);

}  // namespace brevanic::window::detail
