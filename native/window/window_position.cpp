/*
 * Answers where windows lie and changes their place, size, stacking and visibility. The queries
 * take the manager's mutex, look up the record and compute coordinates or a hit from it.
 * showWindow and setWindowPos work in phases: they read and change the record under the mutex,
 * release it, then add damage, send messages and move activation or focus. Messages go out
 * unlocked because a window procedure may run on another thread and call functions here that need
 * the same mutex. A handler may also destroy the window, so a record pointer must not be kept
 * across a send.
 */
#include "window/window_position.h"

#include <algorithm>

#include "window/focus.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/window_manager.h"
#include "window/window_tree.h"

namespace brevanic::window {

using detail::WindowManager;
using detail::WindowRecord;

namespace {

// The window that takes over when `leaving` stops being the active window: its owner
// when visible, else the topmost other visible top-level window.
Hwnd nextActive(Hwnd leaving) {
  std::lock_guard lock(wm().mutex);
  const WindowRecord* r = wm().find(leaving);
  if (r != nullptr && r->owner != kNoWindow) {
    const WindowRecord* o = wm().find(r->owner);
    // destroyWindow marks an owner as destroying before it destroys the owned windows, so
    // activation does not fall back to an owner that is itself going away.
    if (o != nullptr && (o->style & WS_VISIBLE) != 0 && !o->destroying) return o->handle;
  }
  for (Hwnd top : wm().topLevels) {
    const WindowRecord* t = wm().find(top);
    if (top != leaving && t != nullptr && (t->style & WS_VISIBLE) != 0 && !t->destroying &&
        (t->exStyle & WS_EX_NOACTIVATE) == 0)
      return top;
  }
  return kNoWindow;
}

}  // namespace

Rect getWindowRect(Hwnd window) {
  std::lock_guard lock(wm().mutex);
  const WindowRecord* r = wm().find(window);
  return r == nullptr ? Rect{} : wm().screenRect(*r);
}

Rect getClientRect(Hwnd window) {
  std::lock_guard lock(wm().mutex);
  const WindowRecord* r = wm().find(window);
  if (r == nullptr) return {};
  const Rect client = wm().clientScreenRect(*r);
  return {0, 0, client.width(), client.height()};
}

Point clientToScreen(Hwnd window, Point p) {
  std::lock_guard lock(wm().mutex);
  const WindowRecord* r = wm().find(window);
  if (r == nullptr) return p;
  const Rect client = wm().clientScreenRect(*r);
  return {p.x + client.left, p.y + client.top};
}

Point screenToClient(Hwnd window, Point p) {
  std::lock_guard lock(wm().mutex);
  const WindowRecord* r = wm().find(window);
  if (r == nullptr) return p;
  const Rect client = wm().clientScreenRect(*r);
  return {p.x - client.left, p.y - client.top};
}

// Converts in place by way of screen coordinates. With the client origin of `from` at (100, 50)
// and that of `to` at (30, 20), the point (5, 5) becomes (105, 55) and then (75, 35). A dead
// handle leaves its half of the conversion out, because the two helpers then answer the point
// unchanged.
void mapWindowPoints(Hwnd from, Hwnd to, Point* points, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    Point p = from == kNoWindow ? points[i] : clientToScreen(from, points[i]);
    points[i] = to == kNoWindow ? p : screenToClient(to, p);
  }
}

// Grows the rectangle by the frame on each side: (0, 0, 100, 50) with a frame of 1 gives (-1, -1,
// 101, 51). The extended style has no influence.
Rect adjustWindowRectEx(const Rect& client, std::uint32_t style, std::uint32_t) {
  const std::int32_t frame = detail::frameWidth(style);
  return {client.left - frame, client.top - frame, client.right + frame, client.bottom + frame};
}

bool showWindow(Hwnd window, std::int32_t command) {
  const bool show = command != SW_HIDE;
  bool wasVisible;
  bool topLevel;
  Hwnd parent;
  Rect area;
  {
    std::lock_guard lock(wm().mutex);
    WindowRecord* r = wm().find(window);
    if (r == nullptr) return false;
    wasVisible = (r->style & WS_VISIBLE) != 0;
    topLevel = r->parent == kNoWindow;
    parent = r->parent;
    // Taken before the handler of WM_SHOWWINDOW runs; this is the area damaged below.
    area = wm().screenRect(*r);
  }
  if (wasVisible != show) {
    sendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
    bool onScreen = false;
    {
      std::lock_guard lock(wm().mutex);
      // The record is looked up afresh because the WM_SHOWWINDOW handler may have destroyed the
      // window.
      WindowRecord* r = wm().find(window);
      if (r == nullptr) return wasVisible;
      r->style = show ? r->style | WS_VISIBLE : r->style & ~WS_VISIBLE;
      const WindowRecord* p = wm().find(r->parent);
      // Only the ancestors count here, since the window's own bit has just changed. Under a hidden
      // parent no pixel changes, so no damage is needed.
      onScreen = p == nullptr || wm().visibleOnScreen(*p);
    }
    if (onScreen) screen().addDamage(area);
  }
  // This part runs even when the visibility did not change, so SW_SHOW on an already visible
  // top-level window still activates it.
  if (!show) {
    if (topLevel && getActiveWindow() == window) {
      const Hwnd next = nextActive(window);
      if (next != kNoWindow)
        setActiveWindow(next);
      else
        setForegroundWindow(kNoWindow);
    }
    const Hwnd focus = getFocus();
    // Focus must not stay inside a hidden subtree. A child hands it to its parent; a top-level
    // window clears it.
    if (focus == window || isChild(window, focus)) setFocus(topLevel ? kNoWindow : parent);
  } else if (topLevel && (command == SW_SHOW || command == SW_SHOWNORMAL)) {
    setActiveWindow(window);
  }
  return wasVisible;
}

bool isWindowVisible(Hwnd window) {
  std::lock_guard lock(wm().mutex);
  const WindowRecord* r = wm().find(window);
  return r != nullptr && wm().visibleOnScreen(*r);
}

bool setWindowPos(Hwnd window, Hwnd insertAfter, std::int32_t x, std::int32_t y,
                  std::int32_t width, std::int32_t height, std::uint32_t flags) {
  bool moved = false;
  bool sized = false;
  bool topLevel;
  Rect client;
  Rect rect;
  Rect damageBefore;
  Rect damageAfter;
  {
    std::lock_guard lock(wm().mutex);
    WindowRecord* r = wm().find(window);
    if (r == nullptr) return false;
    topLevel = r->parent == kNoWindow;
    const Rect before = wm().screenRect(*r);
    Rect next = r->rect;
    // The offset is the distance to the target, so the size is kept: a left edge at 10 with x = 30
    // shifts both sides by 20.
    if ((flags & SWP_NOMOVE) == 0) next = next.offset(x - next.left, y - next.top);
    if ((flags & SWP_NOSIZE) == 0) {
      // Right and bottom are computed from the already moved corner, so the move has to come
      // first. Negative sizes become 0.
      next.right = next.left + std::max(width, 0);
      next.bottom = next.top + std::max(height, 0);
    }
    moved = next.left != r->rect.left || next.top != r->rect.top;
    sized = next.width() != r->rect.width() || next.height() != r->rect.height();
    r->rect = next;
    bool restacked = false;
    if ((flags & SWP_NOZORDER) == 0) {
      if (topLevel && insertAfter == HWND_TOPMOST) r->exStyle |= WS_EX_TOPMOST;
      if (topLevel && insertAfter == HWND_NOTOPMOST) r->exStyle &= ~WS_EX_TOPMOST;
      // A copy, not a reference: stack may reorder the list, and the comparison below needs the
      // old order.
      const std::vector<Hwnd> order = wm().siblingsOf(*r);
      wm().stack(*r, insertAfter);
      restacked = order != wm().siblingsOf(*r);
    }
    const WindowRecord* p = wm().find(r->parent);
    if ((moved || sized || restacked) && wm().visibleOnScreen(*r) &&
        (p == nullptr || wm().visibleOnScreen(*p))) {
      // Both places are damaged, the old one to repaint what was uncovered and the new one to
      // paint the window. When nothing changed or the window is not on screen, both stay default
      // rectangles.
      damageBefore = before;
      damageAfter = wm().screenRect(*r);
    }
    const Rect c = wm().clientScreenRect(*r);
    client = {0, 0, c.width(), c.height()};
    rect = r->rect;
  }
  screen().addDamage(damageBefore);
  screen().addDamage(damageAfter);
  if (moved) sendMessage(window, WM_MOVE, 0, makeLParam(rect.left, rect.top));
  if (sized)
    sendMessage(window, WM_SIZE, SIZE_RESTORED, makeLParam(client.width(), client.height()));
  const bool activate = topLevel && (flags & SWP_NOACTIVATE) == 0;
  if ((flags & SWP_SHOWWINDOW) != 0) showWindow(window, activate ? SW_SHOW : SW_SHOWNA);
  if ((flags & SWP_HIDEWINDOW) != 0) showWindow(window, SW_HIDE);
  // Covers a window that was visible already, for which SWP_SHOWWINDOW need not be given.
  if (activate && (flags & SWP_HIDEWINDOW) == 0 && isWindowVisible(window))
    setActiveWindow(window);
  return true;
}

bool moveWindow(Hwnd window, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, bool) {
  return setWindowPos(window, kNoWindow, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool bringWindowToTop(Hwnd window) {
  // Leaves out SWP_NOACTIVATE, so a visible top-level window is activated as well as raised.
  return setWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// Must be called with the mutex held. A point on the frame belongs to the window itself, and
// children are tried only inside the client area, so a part of a child that sticks out of it is
// not hit. Children are tried in list order and the first match is final.
Hwnd deepestAt(WindowManager& m, const WindowRecord& r, Point p) {
  const Rect client = m.clientScreenRect(r);
  if (!client.contains(p)) return r.handle;
  for (Hwnd child : r.children) {
    const WindowRecord* c = m.find(child);
    if (c != nullptr && (c->style & WS_VISIBLE) != 0 && m.screenRect(*c).contains(p))
      return deepestAt(m, *c, p);
  }
  return r.handle;
}

}  // namespace

Hwnd windowFromPoint(Point screenPoint) {
  std::lock_guard lock(wm().mutex);
  for (Hwnd top : wm().topLevels) {
    const WindowRecord* r = wm().find(top);
    // A top-level rectangle is in screen coordinates already, so it can be compared with the point
    // directly.
    if (r != nullptr && (r->style & WS_VISIBLE) != 0 && r->rect.contains(screenPoint))
      return deepestAt(wm(), *r, screenPoint);
  }
  return kNoWindow;
}

}  // namespace brevanic::window
