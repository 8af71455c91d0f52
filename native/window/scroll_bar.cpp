/*
 * Keeps a window's vertical scroll state, turns it into the bar's geometry, paints the bar and
 * follows a press on it. Painting, hit testing and dragging share scrollBarParts, so a press lands
 * on the part that is seen, and scrollPosForThumb reverses its mapping. The scroll state lives in
 * the window record under the manager's lock, the position of a running drag in one shared record
 * under a lock of its own. Functions copy or change state under a lock and release it before they
 * send messages, because a window procedure may call back into this code.
 */
#include "window/scroll_bar.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "graphics/drawing_primitives.h"
#include "window/focus.h"
#include "window/gdi_objects.h"
#include "window/input.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/scroll_bar_track.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/window_manager.h"
#include "window/window_position.h"

namespace brevanic::window {

using detail::ScrollState;
using detail::WindowManager;
using detail::WindowRecord;

namespace {

// The last position at which a page still fits.
std::int32_t lastPos(const ScrollState& s) {
  // Range 0..99 with page 10 gives 90. Pages 0 and 1 both give the maximum, and the outer max
  // keeps an oversized page from yielding a position below the minimum.
  return std::max(s.min, s.max - std::max(s.page - 1, 0));
}

// Range 0..9 has ten positions: page 10 shows them all and can't scroll, page 9 can.
bool canScroll(const ScrollState& s) { return s.max > s.min && s.page <= s.max - s.min; }

// The thumb's top while a drag is on, per window; else the position decides.
struct Drag {
  Hwnd window = kNoWindow;
  std::int32_t trackPos = 0;
};
// Guards the single drag record; a window of kNoWindow there means that no drag is on.
std::mutex dragMutex;
Drag drag;

}  // namespace

ScrollBarParts scrollBarParts(const Rect& bar, std::int32_t min, std::int32_t max,
                              std::int32_t page, std::int32_t pos) {
  ScrollBarParts parts;
  const std::int32_t w = bar.width();
  // Arrow buttons are as high as the bar is wide until two no longer fit; a bar 16 wide and 20
  // high gets two of 10 and no track.
  const std::int32_t arrow = std::min(w, bar.height() / 2);
  parts.up = {bar.left, bar.top, bar.right, bar.top + arrow};
  parts.down = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
  parts.track = {bar.left, parts.up.bottom, bar.right, parts.down.top};
  const std::int32_t trackLength = parts.track.height();
  const std::int32_t minThumb = std::max(w / 2, 4);
  if (trackLength < minThumb) return parts;
  // Counted in 64 bits, as the number of positions in a wide range can exceed 32 bits.
  const std::int64_t span = static_cast<std::int64_t>(max) - min + 1;
  // The thumb takes the page's share of the track. A bar 16 wide and 132 high has a 100-pixel
  // track; range 0..99 with page 20 gives a 20-pixel thumb, and position 40 of at most 80 puts it
  // 40 pixels down the track.
  std::int32_t thumbLength =
      page <= 0 || span <= 0 ? minThumb
                             : static_cast<std::int32_t>(std::min<std::int64_t>(
                                   trackLength, trackLength * static_cast<std::int64_t>(page) / span));
  // Raising the length first and taking the travel from the result lets a thumb of minimum size
  // still reach the track's end exactly.
  thumbLength = std::max(thumbLength, minThumb);
  const ScrollState s{min, max, page, pos};
  const std::int64_t travel = trackLength - thumbLength;
  const std::int64_t reach = static_cast<std::int64_t>(lastPos(s)) - min;
  const std::int32_t offset =
      reach <= 0 ? 0
                 : static_cast<std::int32_t>(
                       travel * (std::clamp<std::int64_t>(pos, min, lastPos(s)) - min) / reach);
  parts.thumb = {bar.left, parts.track.top + offset, bar.right,
                 parts.track.top + offset + thumbLength};
  return parts;
}

std::int32_t scrollPosForThumb(const Rect& bar, std::int32_t min, std::int32_t max,
                               std::int32_t page, std::int32_t thumbTop) {
  // The thumb's length doesn't depend on the position, so the minimum serves as well as any other.
  const ScrollBarParts parts = scrollBarParts(bar, min, max, page, min);
  const ScrollState s{min, max, page, min};
  const std::int64_t travel = parts.track.height() - parts.thumb.height();
  // Also keeps the division below from dividing by zero when the thumb fills the track.
  if (parts.thumb.empty() || travel <= 0) return min;
  const std::int64_t offset = std::clamp<std::int64_t>(thumbTop - parts.track.top, 0, travel);
  const std::int64_t reach = static_cast<std::int64_t>(lastPos(s)) - min;
  // Adding half the travel rounds to the nearest position: travel 80 over 200 positions at offset
  // 1 gives (200 + 40) / 80 = 3, which scrollBarParts maps back to offset 1.
  return static_cast<std::int32_t>(min + (offset * reach + travel / 2) / travel);
}

std::int32_t setScrollInfo(Hwnd window, std::int32_t bar, const ScrollInfo& info, bool redraw) {
  if (bar != SB_VERT) return 0;
  Rect damage;
  std::int32_t pos;
  bool sized = false;
  Rect client;
  {
    std::lock_guard lock(wm().mutex);
    WindowRecord* r = wm().find(window);
    if (r == nullptr) return 0;
    ScrollState& s = r->vscroll;
    // Taken before the style can change and again afterwards, so the damage covers a bar that
    // appears or disappears.
    const Rect before = detail::vscrollScreenRect(wm(), *r);
    if ((info.mask & SIF_RANGE) != 0) {
      s.min = info.min;
      s.max = std::max(info.min, info.max);
    }
    if ((info.mask & SIF_PAGE) != 0) s.page = static_cast<std::int32_t>(info.page);
    const std::int64_t span = static_cast<std::int64_t>(s.max) - s.min + 1;
    s.page = static_cast<std::int32_t>(std::clamp<std::int64_t>(s.page, 0, span));
    if ((info.mask & SIF_POS) != 0) s.pos = info.pos;
    // Range, page and position are settled in this order because each limits the next. The clamp
    // applies even when the mask leaves the position out: at 90 in 0..99 with page 10, a new range
    // of 0..49 moves it to 40.
    s.pos = std::clamp(s.pos, s.min, lastPos(s));
    pos = s.pos;
    // SIF_DISABLENOSCROLL isn't stored; a later call without it, such as setScrollPos, removes a
    // bar that can't scroll.
    const bool show = canScroll(s) || (info.mask & SIF_DISABLENOSCROLL) != 0;
    const bool had = (r->style & WS_VSCROLL) != 0;
    if (show != had) {
      r->style = show ? r->style | WS_VSCROLL : r->style & ~WS_VSCROLL;
      sized = true;
      const Rect c = wm().clientScreenRect(*r);
      client = {0, 0, c.width(), c.height()};
    }
    const Rect after = detail::vscrollScreenRect(wm(), *r);
    // A bar that comes or goes changes the client area, so it is painted even if the caller asked
    // for no redraw.
    if ((redraw || sized) && wm().visibleOnScreen(*r)) damage = unite(before, after);
  }
  screen().addDamage(damage);
  // The handler may set the scroll state again; the answer is still the position stored by this
  // call.
  if (sized)
    sendMessage(window, WM_SIZE, SIZE_RESTORED, makeLParam(client.width(), client.height()));
  return pos;
}

bool getScrollInfo(Hwnd window, std::int32_t bar, ScrollInfo& info) {
  if (bar != SB_VERT) return false;
  ScrollState s;
  {
    std::lock_guard lock(wm().mutex);
    const WindowRecord* r = wm().find(window);
    if (r == nullptr) return false;
    s = r->vscroll;
  }
  if ((info.mask & SIF_RANGE) != 0) {
    info.min = s.min;
    info.max = s.max;
  }
  if ((info.mask & SIF_PAGE) != 0) info.page = static_cast<std::uint32_t>(s.page);
  if ((info.mask & SIF_POS) != 0) info.pos = s.pos;
  if ((info.mask & SIF_TRACKPOS) != 0) {
    std::lock_guard lock(dragMutex);
    // Only the dragged window has a separate track position.
    info.trackPos = drag.window == window ? drag.trackPos : s.pos;
  }
  return true;
}

std::int32_t setScrollPos(Hwnd window, std::int32_t bar, std::int32_t pos, bool redraw) {
  const std::int32_t old = getScrollPos(window, bar);
  ScrollInfo info;
  info.mask = SIF_POS;
  info.pos = pos;
  setScrollInfo(window, bar, info, redraw);
  return old;
}

std::int32_t getScrollPos(Hwnd window, std::int32_t bar) {
  ScrollInfo info;
  info.mask = SIF_POS;
  return getScrollInfo(window, bar, info) ? info.pos : 0;
}

std::int32_t scrollWindowEx(Hwnd window, std::int32_t dx, std::int32_t dy, std::uint32_t flags) {
  // Filled under the lock and used after it, so a WM_MOVE handler may move or destroy children
  // without disturbing the loop.
  std::vector<std::pair<Hwnd, Rect>> moved;
  Rect damage;
  {
    std::lock_guard lock(wm().mutex);
    WindowRecord* r = wm().find(window);
    if (r == nullptr) return 0;
    if ((flags & SW_SCROLLCHILDREN) != 0 && (dx != 0 || dy != 0)) {
      for (Hwnd child : r->children) {
        WindowRecord* c = wm().find(child);
        if (c == nullptr) continue;
        c->rect = c->rect.offset(dx, dy);
        moved.emplace_back(child, c->rect);
      }
    }
    // No pixels are shifted; the whole client area is painted again with the children in their new
    // places.
    if (wm().visibleOnScreen(*r)) damage = wm().clientScreenRect(*r);
  }
  screen().addDamage(damage);
  for (const auto& [child, rect] : moved)
    sendMessage(child, WM_MOVE, 0, makeLParam(rect.left, rect.top));
  return 1;
}

namespace detail {

namespace {

graphics::Clip toClip(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

graphics::DrawState pen(graphics::ImageSurface& s, const Rect& clip, std::int32_t colourIndex) {
  return graphics::makeDrawState(s, toClip(clip), 0xFF000000 | colorRefToRgb(getSysColor(colourIndex)),
                                 false);
}

// A raised button face with a one-pixel shadow at its right and bottom.
void raised(graphics::ImageSurface& s, const Rect& clip, const Rect& r) {
  // Skips the thumb of a track too short to hold one.
  if (r.empty()) return;
  graphics::DrawState face = pen(s, clip, COLOR_BTNFACE);
  graphics::fillRect(face, r.left, r.top, r.width(), r.height());
  graphics::DrawState light = pen(s, clip, COLOR_BTNHIGHLIGHT);
  graphics::drawLine(light, r.left, r.top, r.right - 1, r.top);
  graphics::drawLine(light, r.left, r.top, r.left, r.bottom - 1);
  // Drawn last, so the shadow wins where it meets the light edges.
  graphics::DrawState shadow = pen(s, clip, COLOR_BTNSHADOW);
  graphics::drawLine(shadow, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
  graphics::drawLine(shadow, r.right - 1, r.top, r.right - 1, r.bottom - 1);
}

void arrow(graphics::ImageSurface& s, const Rect& clip, const Rect& r, bool up) {
  raised(s, clip, r);
  // Too low for a triangle, so only the button face shows.
  if (r.height() < 6) return;
  graphics::DrawState text = pen(s, clip, COLOR_BTNTEXT);
  const std::int32_t cx = r.left + r.width() / 2;
  const std::int32_t half = std::max(2, r.width() / 4);
  const std::int32_t cy = r.top + r.height() / 2;
  // In a 16 x 16 button at the origin half is 4 and the centre 8: the up arrow has its tip at 5
  // and its base at 10, the down arrow at 11 and 6.
  const std::int32_t tip = up ? cy - half / 2 - 1 : cy + half / 2 + 1;
  const std::int32_t base = up ? cy + half / 2 : cy - half / 2;
  graphics::fillTriangle(text, cx, tip, cx - half, base, cx + half, base);
}

}  // namespace

void paintVScroll(Hwnd window, const Rect& clip) {
  Rect bar;
  ScrollState s;
  {
    std::lock_guard lock(wm().mutex);
    const WindowRecord* r = wm().find(window);
    if (r == nullptr) return;
    bar = vscrollScreenRect(wm(), *r);
    s = r->vscroll;
  }
  const Rect area = intersect(bar, clip);
  if (area.empty()) return;
  std::int32_t pos = s.pos;
  {
    std::lock_guard lock(dragMutex);
    // During a drag the thumb follows the pointer, even if the window hasn't taken over the
    // position yet.
    if (drag.window == window) pos = drag.trackPos;
  }
  // Laid out from the whole bar, while the drawing is clipped to the damaged part.
  const ScrollBarParts parts = scrollBarParts(bar, s.min, s.max, s.page, pos);
  std::lock_guard lock(screen().surfaceLock());
  graphics::ImageSurface& surface = screen().surface();
  graphics::DrawState track = pen(surface, area, COLOR_SCROLLBAR);
  graphics::fillRect(track, bar.left, bar.top, bar.width(), bar.height());
  arrow(surface, area, parts.up, true);
  arrow(surface, area, parts.down, false);
  raised(surface, area, parts.thumb);
}

// Runs its own message loop and returns only when the press ends; other messages are still
// dispatched meanwhile. Bar and scroll state are copied once, so changes the window makes while
// handling WM_VSCROLL don't alter the mapping of this drag.
LResult trackVScroll(Hwnd window, Point screenPoint) {
  Rect bar;
  ScrollState s;
  {
    std::lock_guard lock(wm().mutex);
    const WindowRecord* r = wm().find(window);
    if (r == nullptr) return 0;
    bar = vscrollScreenRect(wm(), *r);
    s = r->vscroll;
  }
  if (!bar.contains(screenPoint)) return 0;
  const ScrollBarParts parts = scrollBarParts(bar, s.min, s.max, s.page, s.pos);
  const bool onThumb = parts.thumb.contains(screenPoint);
  // Stands for a press on the thumb, which sends no code until the pointer moves or is let go.
  std::uint32_t code = SB_ENDSCROLL;
  if (parts.up.contains(screenPoint))
    code = SB_LINEUP;
  else if (parts.down.contains(screenPoint))
    code = SB_LINEDOWN;
  else if (!onThumb && screenPoint.y < parts.thumb.top)
    code = SB_PAGEUP;
  else if (!onThumb)
    code = SB_PAGEDOWN;
  // Sent once per press; holding the button down doesn't repeat it.
  if (code != SB_ENDSCROLL) sendMessage(window, WM_VSCROLL, makeWParam(code, 0), 0);

  setCapture(window);
  // Keeps the grabbed spot under the pointer: with the thumb's top at 56 and a press at 61, a move
  // to 71 puts the top at 66.
  const std::int32_t grabOffset = screenPoint.y - parts.thumb.top;
  std::int32_t trackPos = s.pos;
  bool quit = false;
  std::int32_t quitCode = 0;
  for (;;) {
    Message m;
    if (!getMessage(m)) {
      // The loop has consumed the quit message, so its code is kept and posted again at the end
      // for the outer loop.
      quit = true;
      quitCode = static_cast<std::int32_t>(m.wParam);
      break;
    }
    if (m.window == window && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP)) {
      if (onThumb) {
        // Mouse messages carry client coordinates, the bar is in screen coordinates.
        const Point p = clientToScreen(window, {xFromLParam(m.lParam), yFromLParam(m.lParam)});
        const std::int32_t next = scrollPosForThumb(bar, s.min, s.max, s.page, p.y - grabOffset);
        if (m.message == WM_LBUTTONUP) {
          sendMessage(window, WM_VSCROLL, makeWParam(SB_THUMBPOSITION, static_cast<std::uint32_t>(next)), 0);
          break;
        }
        if (next != trackPos) {
          trackPos = next;
          {
            std::lock_guard lock(dragMutex);
            // Stored before SB_THUMBTRACK is sent, so the handler can read the full position with
            // SIF_TRACKPOS; the message's high word holds just 16 bits.
            drag = {window, trackPos};
          }
          screen().addDamage(bar);
          sendMessage(window, WM_VSCROLL, makeWParam(SB_THUMBTRACK, static_cast<std::uint32_t>(next)), 0);
        }
      } else if (m.message == WM_LBUTTONUP) {
        break;
      }
      continue;
    }
    translateMessage(m);
    dispatchMessage(m);
    // A dispatched message made the window lose the capture: the press ends without
    // SB_THUMBPOSITION.
    if (getCapture() != window) break;
  }
  {
    std::lock_guard lock(dragMutex);
    // Cleared before the damage below, so the bar is painted again at the position the window has
    // really set.
    if (drag.window == window) drag = {};
  }
  screen().addDamage(bar);
  if (getCapture() == window) releaseCapture();
  // Sent on every way out of the loop, quitting included.
  sendMessage(window, WM_VSCROLL, makeWParam(SB_ENDSCROLL, 0), 0);
  if (quit) postQuitMessage(quitCode);
  return 0;
}

}  // namespace detail

}  // namespace brevanic::window
