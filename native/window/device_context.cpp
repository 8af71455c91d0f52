/*
 * Creates, changes and removes drawing contexts, and turns invalidated client areas into screen
 * damage. Contexts live in the GDI tables and windows in the window manager, each under its own
 * mutex; the code here copies what it needs out of one before it locks the other, sends a message
 * or calls the screen. getDC and beginPaint share one path that sets origin and clip, and differ
 * in where the clip comes from: window stacking for the first, the compositor's current damage for
 * the second. A context stays in the tables until releaseDC, endPaint or deleteDC removes it.
 */
#include "window/device_context.h"

#include <utility>

#include "window/compositor.h"
#include "window/gdi_state.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/region.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/window_manager.h"
#include "window/window_tree.h"

namespace brevanic::window {

using detail::DeviceContext;
using detail::GdiObject;

namespace {

// What is visible of the window's client area, in screen coordinates.
std::vector<Rect> visibleRegion(detail::WindowManager& m, const detail::WindowRecord& r) {
  if (!m.visibleOnScreen(r)) return {};
  Rect area = intersect(m.clientScreenRect(r), {0, 0, screen().width(), screen().height()});
  for (const detail::WindowRecord* p = m.find(r.parent); p != nullptr; p = m.find(p->parent))
    area = intersect(area, m.clientScreenRect(*p));
  std::vector<Rect> region;
  if (area.empty()) return region;
  region.push_back(area);
  // An ancestor's siblings can cover this window too, so the walk subtracts them at each level up
  // to the top. The sibling list is read topmost first: windows before this one lie above it, and
  // the break leaves those below alone.
  for (const detail::WindowRecord* level = &r; level != nullptr; level = m.find(level->parent)) {
    for (Hwnd above : m.siblingsOf(*level)) {
      if (above == level->handle) break;
      const detail::WindowRecord* a = m.find(above);
      if (a != nullptr && (a->style & WS_VISIBLE) != 0) detail::subtractRect(region, m.screenRect(*a));
    }
  }
  if ((r.style & WS_CLIPCHILDREN) != 0) {
    for (Hwnd child : r.children) {
      const detail::WindowRecord* c = m.find(child);
      if (c != nullptr && (c->style & WS_VISIBLE) != 0) detail::subtractRect(region, m.screenRect(*c));
    }
  }
  return region;
}

Hdc makeContext(std::unique_ptr<DeviceContext> context) {
  // Stock objects are fetched before the GDI lock is taken, so getStockObject never runs while
  // this function holds it.
  context->brush = getStockObject(WHITE_BRUSH);
  context->pen = getStockObject(BLACK_PEN);
  context->font = getStockObject(SYSTEM_FONT);
  detail::GdiTables& t = detail::gdi();
  std::lock_guard lock(t.mutex);
  return t.addContext(std::move(context));
}

// A context over the window's client area with the given clip (screen coordinates).
Hdc windowContext(Hwnd window, std::vector<Rect> clip, bool visible) {
  // With visible set, the clip argument is replaced by the computed region; otherwise it is used
  // as given, and an empty one leaves nothing to draw on. A dead window handle gives kNoDc, while
  // kNoWindow keeps the default origin.
  auto c = std::make_unique<DeviceContext>();
  c->window = window;
  {
    detail::WindowManager& m = detail::manager();
    std::lock_guard lock(m.mutex);
    const detail::WindowRecord* r = m.find(window);
    if (window != kNoWindow && r == nullptr) return kNoDc;
    if (r != nullptr) {
      const Rect client = m.clientScreenRect(*r);
      c->origin = {client.left, client.top};
      if (visible) clip = visibleRegion(m, *r);
    } else if (visible) {
      clip = {Rect{0, 0, screen().width(), screen().height()}};
    }
  }
  c->clip = std::move(clip);
  return makeContext(std::move(c));
}

template <class T, class F>
T withContext(Hdc dc, T fallback, F f) {
  detail::GdiTables& t = detail::gdi();
  // The pointer is used only while the lock is held, since another thread could remove the context
  // afterwards. For the same reason f runs under the lock and should stay short.
  std::lock_guard lock(t.mutex);
  DeviceContext* c = t.context(dc);
  return c == nullptr ? fallback : f(*c);
}

}  // namespace

Hdc getDC(Hwnd window) { return windowContext(window, {}, true); }

bool releaseDC(Hwnd, Hdc dc) {
  Rect changed;
  {
    detail::GdiTables& t = detail::gdi();
    std::lock_guard lock(t.mutex);
    DeviceContext* c = t.context(dc);
    if (c == nullptr || c->memory) return false;
    // The changed area has to be copied out before removeContext ends the context; it is reported
    // once the lock is gone. Memory contexts are refused here and go through deleteDC.
    changed = c->changed;
    t.removeContext(dc);
  }
  screen().reportChange(changed);
  return true;
}

Hdc beginPaint(Hwnd window, PaintStruct& paint) {
  Rect clip;
  const bool painting = detail::paintClipFor(window, clip);
  const Hdc dc = windowContext(window, painting ? std::vector<Rect>{clip} : std::vector<Rect>{},
                               false);
  paint.dc = dc;
  paint.erase = false;
  paint.paint = {};
  if (dc == kNoDc) return dc;
  const Point origin = withContext(dc, Point{}, [](DeviceContext& c) { return c.origin; });
  // The clip is in screen coordinates and the caller wants client ones: with the client area at
  // (100, 200), a clip starting at (110, 220) becomes a paint area starting at (10, 20).
  if (painting) paint.paint = clip.offset(-origin.x, -origin.y);
  paint.erase = sendMessage(window, WM_ERASEBKGND, static_cast<WParam>(dc), 0) == 0;
  return dc;
}

bool endPaint(Hwnd, const PaintStruct& paint) {
  detail::GdiTables& t = detail::gdi();
  std::lock_guard lock(t.mutex);
  if (t.context(paint.dc) == nullptr) return false;
  t.removeContext(paint.dc);
  return true;
}

bool invalidateRect(Hwnd window, const Rect* rect, bool) {
  if (window == kNoWindow) {
    screen().addDamage({0, 0, screen().width(), screen().height()});
    return true;
  }
  Rect area;
  {
    detail::WindowManager& m = detail::manager();
    std::lock_guard lock(m.mutex);
    const detail::WindowRecord* r = m.find(window);
    if (r == nullptr) return false;
    // A window that is not visible on screen needs no damage, which counts as success.
    if (!m.visibleOnScreen(*r)) return true;
    const Rect client = m.clientScreenRect(*r);
    // For a client area of {100, 200, 400, 300} on screen, the rectangle {10, 10, 500, 50} moves
    // to {110, 210, 600, 250} and is cut to {110, 210, 400, 250}.
    area = rect == nullptr ? client
                           : intersect(client, rect->offset(client.left, client.top));
  }
  screen().addDamage(area);
  return true;
}

bool updateWindow(Hwnd window) {
  // The call covers pending damage as a whole, not just this window's, and the answer tells only
  // whether the handle is valid.
  detail::paintDamage();
  return window == kNoWindow || isWindow(window);
}

Hdc createCompatibleDC(Hdc) {
  auto c = std::make_unique<DeviceContext>();
  c->memory = true;
  return makeContext(std::move(c));
}

bool deleteDC(Hdc dc) {
  detail::GdiTables& t = detail::gdi();
  std::lock_guard lock(t.mutex);
  if (t.context(dc) == nullptr) return false;
  t.removeContext(dc);
  return true;
}

Hgdi selectObject(Hdc dc, Hgdi object) {
  detail::GdiTables& t = detail::gdi();
  std::lock_guard lock(t.mutex);
  DeviceContext* c = t.context(dc);
  const GdiObject* o = t.object(object);
  if (c == nullptr || o == nullptr) return kNoObject;
  Hgdi old = kNoObject;
  switch (o->kind) {
    case GdiObject::Kind::brush:
      old = std::exchange(c->brush, object);
      break;
    case GdiObject::Kind::pen:
      old = std::exchange(c->pen, object);
      break;
    case GdiObject::Kind::font:
      old = std::exchange(c->font, object);
      break;
    case GdiObject::Kind::bitmap:
      // Bitmaps go only into memory contexts. Selecting one also resets the clip to the bitmap's
      // full size, so drawing cannot run past its pixels.
      if (!c->memory || o->surface == nullptr) return kNoObject;
      old = std::exchange(c->bitmap, object);
      c->clip = {Rect{0, 0, o->surface->width, o->surface->height}};
      break;
  }
  return old;
}

ColorRef setTextColor(Hdc dc, ColorRef colour) {
  return withContext(dc, ColorRef{0}, [&](DeviceContext& c) {
    // Only the low 24 bits are kept: 0x01FF8040 is stored as 0xFF8040. A dead context answers 0,
    // which is also the value of black.
    return std::exchange(c.textColour, colour & 0xFFFFFF);
  });
}

ColorRef setBkColor(Hdc dc, ColorRef colour) {
  return withContext(dc, ColorRef{0}, [&](DeviceContext& c) {
    return std::exchange(c.backColour, colour & 0xFFFFFF);
  });
}

std::int32_t setBkMode(Hdc dc, std::int32_t mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return withContext(dc, std::int32_t{0},
                     [&](DeviceContext& c) { return std::exchange(c.backMode, mode); });
}

ColorRef getTextColor(Hdc dc) {
  return withContext(dc, ColorRef{0}, [](DeviceContext& c) { return c.textColour; });
}

ColorRef getBkColor(Hdc dc) {
  return withContext(dc, ColorRef{0}, [](DeviceContext& c) { return c.backColour; });
}

}  // namespace brevanic::window
