// Device contexts: where drawing goes (a window's part of the screen, or a bitmap), with
// an origin, a clip, the selected brush, pen, font and bitmap, the text and background
// colours and the background mode.
//
// A window's context draws in client coordinates. Outside painting (getDC) its clip is
// what is visible of the client area: inside every ancestor's client area and outside
// every window stacked above (children too when the window has WS_CLIPCHILDREN). While
// the compositor paints (beginPaint inside WM_PAINT) the clip is the window's share of
// the damage; windows are painted back to front, so windows above paint over it later.
// A memory context (createCompatibleDC) draws into the bitmap selected into it.
//
// Defaults: white brush, black pen, the system font, black text on white, opaque
// background mode.
#pragma once

#include <cstdint>

#include "window/gdi_objects.h"
#include "window/types.h"

namespace brevanic::window {

enum class Hdc : std::uint32_t {};
inline constexpr Hdc kNoDc{};

// kNoWindow: the whole screen.
Hdc getDC(Hwnd window);
// Ends drawing through the context and reports the changed pixels to the presenter.
bool releaseDC(Hwnd window, Hdc dc);

struct PaintStruct {
  Hdc dc;
  bool erase;  // true when WM_ERASEBKGND left the background undone
  Rect paint;  // the area to paint, in client coordinates
};
// Inside WM_PAINT: sends WM_ERASEBKGND and answers the painting context; outside the
// compositor's painting the context draws nothing.
Hdc beginPaint(Hwnd window, PaintStruct& paint);
bool endPaint(Hwnd window, const PaintStruct& paint);

// Damages the client rectangle (all of the client area for null) of the window, or the
// whole screen for kNoWindow; painted when the owning thread is idle.
bool invalidateRect(Hwnd window, const Rect* rect, bool erase);
// Paints the damage now instead of when the thread is idle.
bool updateWindow(Hwnd window);

Hdc createCompatibleDC(Hdc dc);
bool deleteDC(Hdc dc);

// Answers the object of the same kind selected before; kNoObject for a dead handle.
Hgdi selectObject(Hdc dc, Hgdi object);

inline constexpr std::int32_t TRANSPARENT = 1;
inline constexpr std::int32_t OPAQUE = 2;
// Each answers the previous value.
ColorRef setTextColor(Hdc dc, ColorRef colour);
ColorRef setBkColor(Hdc dc, ColorRef colour);
std::int32_t setBkMode(Hdc dc, std::int32_t mode);
ColorRef getTextColor(Hdc dc);
ColorRef getBkColor(Hdc dc);

}  // namespace brevanic::window
