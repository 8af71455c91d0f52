// Window rectangles, coordinates, visibility and z-order changes.
//
// A window's rectangle is kept in its parent's client coordinates (screen coordinates for
// a top-level window). The client area is the rectangle less a one-pixel frame when the
// window has WS_BORDER. A window is visible on screen when it and all its ancestors have
// WS_VISIBLE. Every change that uncovers or covers pixels adds the screen area to the
// screen's damage (compositor.h), which is painted again when the owning thread is idle.
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

// In screen coordinates.
Rect getWindowRect(Hwnd window);
// In client coordinates: left and top are 0.
Rect getClientRect(Hwnd window);
// Converts between a window's client coordinates and the screen's.
Point clientToScreen(Hwnd window, Point p);
Point screenToClient(Hwnd window, Point p);
// From one window's client coordinates to another's; kNoWindow stands for the screen.
void mapWindowPoints(Hwnd from, Hwnd to, Point* points, std::int32_t count);
// The window rectangle a client rectangle needs with that style (the frame of WS_BORDER).
Rect adjustWindowRectEx(const Rect& client, std::uint32_t style, std::uint32_t exStyle);

// SW_HIDE, SW_SHOW (activates a top-level window), SW_SHOWNORMAL (the same), SW_SHOWNA
// and SW_SHOWNOACTIVATE. Sends WM_SHOWWINDOW when the state changes; answers whether the
// window was visible before.
bool showWindow(Hwnd window, std::int32_t command);
bool isWindowVisible(Hwnd window);

// Moves, sizes, re-stacks, shows or hides as the SWP_ flags say; `insertAfter` is
// HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or the sibling to go below. Sends
// WM_MOVE and WM_SIZE (client size) when they change. A top-level window is activated
// unless SWP_NOACTIVATE is given.
bool setWindowPos(Hwnd window, Hwnd insertAfter, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height, std::uint32_t flags);
bool moveWindow(Hwnd window, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, bool repaint);
bool bringWindowToTop(Hwnd window);

// The deepest visible window under a screen point, top-level windows from the top down;
// kNoWindow when the point lies on no window.
Hwnd windowFromPoint(Point screenPoint);

}  // namespace brevanic::window
