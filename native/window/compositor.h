// Inside the window system: the compositor, which paints the screen's damage.
//
// The thread that paints is any thread owning a visible top-level window, when it finds
// no message waiting; one thread paints at a time (another finds the compositor busy and
// leaves the damage to it). It takes the damage, fills it with the desktop colour, and
// then, back to front (top-level windows from the bottom up, each followed by its
// children from the bottom up), draws each visible window's border and sends it WM_PAINT
// with its share of the damage as the painting clip: its rectangle inside its ancestors'
// client areas, within the damage. beginPaint sends WM_ERASEBKGND. Windows of other
// threads are painted through a send, in order, so a thread that owns visible windows
// must keep taking messages (as every thread that windows are sent to must). The
// presenter then learns the damage as the changed rectangle.
#pragma once

#include "window/types.h"

namespace brevanic::window::detail {

// Paints the damage if this thread paints; true when it painted something.
bool paintDamage();
// Wakes the threads that paint, so that they find new damage.
void wakePainters();
// The clip (screen coordinates) of the window being sent WM_PAINT now; false when the
// compositor is not painting that window.
bool paintClipFor(Hwnd window, Rect& clip);

}  // namespace brevanic::window::detail
