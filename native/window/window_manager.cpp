/*
 * Holds the window records and works out their stacking, screen geometry, visibility and ancestry.
 * Windows refer to each other by handle, so a walk up the parents looks each one up again and
 * stops when find answers null. The WindowManager methods take no lock themselves and rely on the
 * caller holding the mutex. callProcedure locks it itself, so calling it with the mutex held would
 * deadlock.
 */
#include "window/window_manager.h"

#include <algorithm>

#include "window/styles.h"
#include "window/system_metrics.h"

namespace brevanic::window::detail {

WindowManager& manager() {
  // Not deleted, so threads that end during process exit can still use it.
  static WindowManager* const instance = new WindowManager;
  return *instance;
}

WindowRecord* WindowManager::find(Hwnd window) {
  return records_.find(static_cast<std::uint32_t>(window));
}

Hwnd WindowManager::add(std::unique_ptr<WindowRecord> record) {
  WindowRecord* raw = record.get();
  const Hwnd handle{records_.add(std::move(record))};
  // The table owns the record by now, so `raw` is written only when a handle shows that it was
  // stored.
  if (handle != kNoWindow) raw->handle = handle;
  return handle;
}

void WindowManager::remove(Hwnd window) { records_.remove(static_cast<std::uint32_t>(window)); }

std::vector<Hwnd>& WindowManager::siblingsOf(const WindowRecord& record) {
  if (record.parent != kNoWindow) {
    WindowRecord* parent = find(record.parent);
    if (parent != nullptr) return parent->children;
  }
  return topLevels;
}

void WindowManager::stack(WindowRecord& record, Hwnd insertAfter) {
  std::vector<Hwnd>& list = siblingsOf(record);
  // Removed first so that restacking leaves no duplicate, and before the iterators below are
  // taken, since erasing would invalidate them.
  std::erase(list, record.handle);
  const bool topLevel = record.parent == kNoWindow;
  auto isTopmost = [&](Hwnd h) {
    const WindowRecord* r = find(h);
    return topLevel && r != nullptr && (r->exStyle & WS_EX_TOPMOST) != 0;
  };
  // The first position of the window's band: topmost windows come first.
  const bool topmost = topLevel && (record.exStyle & WS_EX_TOPMOST) != 0;
  auto bandBegin = list.begin();
  auto bandEnd = list.begin();
  while (bandEnd != list.end() && isTopmost(*bandEnd)) ++bandEnd;
  // With topmost windows A, B and ordinary ones C, D, an ordinary window gets the band C, D:
  // HWND_TOP puts it just above C, HWND_BOTTOM below D.
  if (!topmost) {
    bandBegin = bandEnd;
    bandEnd = list.end();
  }
  auto at = bandBegin;
  if (insertAfter == HWND_BOTTOM) {
    at = bandEnd;
  } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
             insertAfter != HWND_NOTOPMOST) {
    // A sibling outside the band is not found, and the window then goes to the top of its own
    // band.
    auto after = std::find(bandBegin, bandEnd, insertAfter);
    if (after != bandEnd) at = after + 1;
  }
  list.insert(at, record.handle);
}

std::int32_t frameWidth(std::uint32_t style) { return (style & WS_BORDER) != 0 ? 1 : 0; }

Rect WindowManager::screenRect(const WindowRecord& record) {
  Rect r = record.rect;
  // Each step adds the parent's origin and frame: a child at left 5 in a bordered top-level window
  // at left 10 lands at 5 + 10 + 1 = 16.
  for (const WindowRecord* p = find(record.parent); p != nullptr; p = find(p->parent)) {
    const std::int32_t frame = frameWidth(p->style);
    r = r.offset(p->rect.left + frame, p->rect.top + frame);
  }
  return r;
}

std::int32_t vscrollWidth(std::uint32_t style) {
  return (style & WS_VSCROLL) != 0 ? getSystemMetrics(SM_CXVSCROLL) : 0;
}

Rect vscrollScreenRect(WindowManager& m, const WindowRecord& record) {
  if ((record.style & WS_VSCROLL) == 0) return {};
  const Rect r = m.screenRect(record);
  const std::int32_t frame = frameWidth(record.style);
  // The left edge stops at the frame, so a window narrower than the bar gets a narrower bar: 8
  // wide without a border and a 13 pixel bar gives 0 to 8, not -5 to 8.
  const Rect bar{std::max(r.left + frame, r.right - frame - vscrollWidth(record.style)),
                 r.top + frame, r.right - frame, r.bottom - frame};
  return bar.empty() ? Rect{} : bar;
}

Rect WindowManager::clientScreenRect(const WindowRecord& record) {
  const Rect r = screenRect(record);
  const std::int32_t frame = frameWidth(record.style);
  const Rect client{r.left + frame, r.top + frame,
                    r.right - frame - vscrollWidth(record.style), r.bottom - frame};
  // When the frame and bar leave no room, the area keeps its origin with zero size, so callers do
  // not see a negative width or height.
  return client.empty() ? Rect{client.left, client.top, client.left, client.top} : client;
}

bool WindowManager::visibleOnScreen(const WindowRecord& record) {
  for (const WindowRecord* r = &record; r != nullptr; r = find(r->parent))
    if ((r->style & WS_VISIBLE) == 0) return false;
  return true;
}

bool WindowManager::enabledOnScreen(const WindowRecord& record) {
  for (const WindowRecord* r = &record; r != nullptr; r = find(r->parent))
    if ((r->style & WS_DISABLED) != 0) return false;
  return true;
}

Hwnd WindowManager::topLevelOf(Hwnd window) {
  WindowRecord* r = find(window);
  if (r == nullptr) return kNoWindow;
  while (r->parent != kNoWindow) {
    WindowRecord* p = find(r->parent);
    // With a dead parent the last living window on the way up is the answer.
    if (p == nullptr) break;
    r = p;
  }
  return r->handle;
}

bool WindowManager::isAncestor(Hwnd ancestor, Hwnd window) {
  // The parent field is compared, not the window itself, so a window is not its own ancestor.
  for (WindowRecord* r = find(window); r != nullptr; r = find(r->parent))
    if (r->parent == ancestor && ancestor != kNoWindow) return true;
  return false;
}

void WindowManager::collectSubtree(Hwnd window, std::vector<Hwnd>& out) {
  const WindowRecord* r = find(window);
  if (r == nullptr) return;
  out.push_back(window);
  for (Hwnd child : r->children) collectSubtree(child, out);
}

LResult callProcedure(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  WindowProc proc;
  {
    WindowManager& m = manager();
    std::lock_guard lock(m.mutex);
    const WindowRecord* r = m.find(window);
    if (r == nullptr) return 0;
    // Copied out so that the lock is free during the call; the procedure may use functions that
    // lock this mutex, which is not recursive.
    proc = r->proc;
  }
  return proc(window, message, wParam, lParam);
}

}  // namespace brevanic::window::detail
