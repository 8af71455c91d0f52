/*
 * Creates and destroys windows and answers or changes the fields of their records. Each record is
 * reached by handle through the shared manager under its mutex, and the mutex is released before
 * messages are sent, since handlers may call back into these functions. createWindowEx registers
 * the record hidden, lets the procedure accept or refuse it, and shows it last. destroyWindow goes
 * the other way: mark, hide, destroy the owned windows, send the farewell messages, and only then
 * remove the records. Because handlers can destroy or alter windows, state is read again after
 * sends.
 */
#include "window/window_tree.h"

#include <algorithm>
#include <cstring>

#include "window/focus.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/thread_queue.h"
#include "window/window_manager.h"
#include "window/window_position.h"

namespace brevanic::window {

namespace detail {
void forgetWindowTimers(Hwnd window);
void forgetWindowHotKeys(Hwnd window);
}  // namespace detail

using detail::WindowManager;
using detail::WindowRecord;

namespace {

// Reads a field of a live window under the lock; `fallback` for a dead handle.
template <class T, class F>
T readRecord(Hwnd window, T fallback, F field) {
  // `field` runs with the mutex held and its result is returned by value, so nothing in the record
  // is referred to after the unlock.
  std::lock_guard lock(wm().mutex);
  const WindowRecord* r = wm().find(window);
  return r == nullptr ? fallback : field(*r);
}

}  // namespace

Hwnd createWindowEx(std::uint32_t exStyle, std::string_view className, std::u16string_view name,
                    std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, Hwnd parent, std::uintptr_t menuOrId,
                    void* createParams) {
  // The views need not end in a NUL, but CreateStruct passes plain character pointers. These
  // copies give terminated strings that outlive both creation messages.
  const std::string classNameCopy(className);
  const std::u16string nameCopy(name);
  const bool child = (style & WS_CHILD) != 0;
  // CW_USEDEFAULT in x overrides y too, and in width it overrides height; in y or height alone it
  // has no special meaning.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = screen().width();
    height = screen().height();
  }
  Hwnd handle;
  {
    std::lock_guard lock(wm().mutex);
    const WindowClass* windowClass = detail::findClass(wm(), classNameCopy);
    if (windowClass == nullptr) return kNoWindow;
    if (child && wm().find(parent) == nullptr) return kNoWindow;
    if (!child && parent != kNoWindow && wm().find(parent) == nullptr) return kNoWindow;
    auto record = std::make_unique<WindowRecord>();
    record->queue = detail::currentQueue();
    record->windowClass = windowClass;
    record->proc = windowClass->proc;
    // The window starts hidden even if WS_VISIBLE was asked for, so nothing shows before the
    // procedure has accepted it. The showWindow call at the end then sees a real change and sends
    // WM_SHOWWINDOW.
    record->style = style & ~WS_VISIBLE;
    record->exStyle = exStyle;
    if (child) {
      record->parent = parent;
      record->id = static_cast<std::intptr_t>(menuOrId);
    } else if (parent != kNoWindow) {
      // An owner is a top-level window, so a child given as parent is replaced by the top-level
      // window that holds it.
      record->owner = wm().topLevelOf(parent);
    }
    record->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    record->extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    // Ownership moves into the manager on the next line; the raw pointer is for stacking the
    // record and is used only when add succeeded.
    WindowRecord* raw = record.get();
    handle = wm().add(std::move(record));
    if (handle == kNoWindow) return kNoWindow;
    wm().stack(*raw, child ? HWND_BOTTOM : HWND_TOP);
  }
  // Carries the style as the caller gave it, WS_VISIBLE included, although the record does not
  // have that bit yet.
  CreateStruct cs{createParams, menuOrId, parent, height, width, y, x, style,
                  nameCopy.c_str(), classNameCopy.c_str(), exStyle};
  const LParam csParam = reinterpret_cast<LParam>(&cs);
  // WM_CREATE is not sent once WM_NCCREATE has answered 0. Either refusal takes the normal
  // destruction path, so the procedure also gets WM_DESTROY and WM_NCDESTROY.
  if (sendMessage(handle, WM_NCCREATE, 0, csParam) == 0 ||
      sendMessage(handle, WM_CREATE, 0, csParam) == -1) {
    destroyWindow(handle);
    return kNoWindow;
  }
  const Rect client = getClientRect(handle);
  sendMessage(handle, WM_SIZE, SIZE_RESTORED, makeLParam(client.width(), client.height()));
  // Read back from the record rather than taken from x and y, because a handler may have moved the
  // window meanwhile.
  const Rect placed = readRecord(handle, Rect{}, [](const WindowRecord& r) { return r.rect; });
  sendMessage(handle, WM_MOVE, 0, makeLParam(placed.left, placed.top));
  if ((style & WS_VISIBLE) != 0 && isWindow(handle))
    showWindow(handle, (exStyle & WS_EX_NOACTIVATE) != 0 || child ? SW_SHOWNA : SW_SHOW);
  return isWindow(handle) ? handle : kNoWindow;
}

bool destroyWindow(Hwnd window) {
  std::vector<Hwnd> owned;
  {
    std::lock_guard lock(wm().mutex);
    WindowRecord* r = wm().find(window);
    // The destroying flag makes a second call from a handler, such as one for WM_DESTROY, answer
    // false instead of starting over.
    if (r == nullptr || r->queue != detail::currentQueue() || r->destroying) return false;
    r->destroying = true;
    // The owned windows are collected first and destroyed after the unlock, since each destruction
    // changes topLevels.
    for (Hwnd top : wm().topLevels) {
      const WindowRecord* o = wm().find(top);
      if (o != nullptr && o->owner == window) owned.push_back(top);
    }
  }
  // Hiding comes while the record still exists, so showWindow can find it and pass activation and
  // focus on.
  showWindow(window, SW_HIDE);
  for (Hwnd o : owned) destroyWindow(o);

  std::vector<Hwnd> subtree;
  {
    std::lock_guard lock(wm().mutex);
    wm().collectSubtree(window, subtree);
    // Input state is taken off the whole subtree before the handlers run, so WM_DESTROY does not
    // reach a window that still holds capture or focus.
    if (wm().capture != kNoWindow &&
        std::find(subtree.begin(), subtree.end(), wm().capture) != subtree.end())
      wm().capture = kNoWindow;
    if (wm().focus != kNoWindow &&
        std::find(subtree.begin(), subtree.end(), wm().focus) != subtree.end())
      wm().focus = kNoWindow;
    if (wm().active == window) wm().active = kNoWindow;
  }
  for (Hwnd w : subtree) sendMessage(w, WM_DESTROY, 0, 0);
  // The list has parents before their children, so walking it backwards sends WM_NCDESTROY to
  // children first.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    sendMessage(*it, WM_NCDESTROY, 0, 0);
    detail::forgetWindowTimers(*it);
    detail::forgetWindowHotKeys(*it);
  }
  {
    std::lock_guard lock(wm().mutex);
    // Again backwards: a child is taken out of its sibling list while its parent's record still
    // exists. Focus, activation and capture are checked once more because handlers may have set
    // them since the first clearing.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
      WindowRecord* r = wm().find(*it);
      if (r == nullptr) continue;
      std::erase(wm().siblingsOf(*r), *it);
      if (wm().focus == *it) wm().focus = kNoWindow;
      if (wm().active == *it) wm().active = kNoWindow;
      if (wm().capture == *it) wm().capture = kNoWindow;
      wm().remove(*it);
    }
  }
  return true;
}

namespace detail {

// Has to run on the thread that `queue` belongs to, as destroyWindow refuses windows of other
// threads. The tree is scanned anew for each victim, because one destruction can take children and
// owned windows with it and make an earlier list stale.
void destroyThreadWindows(const std::shared_ptr<ThreadQueue>& queue) {
  for (;;) {
    Hwnd victim = kNoWindow;
    {
      std::lock_guard lock(wm().mutex);
      // Top-level windows first, then children left under windows of other threads.
      std::vector<Hwnd> all;
      for (Hwnd top : wm().topLevels) wm().collectSubtree(top, all);
      for (Hwnd w : all) {
        const WindowRecord* r = wm().find(w);
        if (r != nullptr && r->queue == queue && !r->destroying) {
          victim = w;
          break;
        }
      }
    }
    // Stopping on a refusal matters: the same window would be picked again and the loop would not
    // end.
    if (victim == kNoWindow || !destroyWindow(victim)) return;
  }
}

}  // namespace detail

bool isWindow(Hwnd window) {
  return readRecord(window, false, [](const WindowRecord&) { return true; });
}

Hwnd getParent(Hwnd window) {
  return readRecord(window, kNoWindow, [](const WindowRecord& r) {
    return r.parent != kNoWindow ? r.parent : r.owner;
  });
}

// With siblings A, B, C from the top, GW_HWNDNEXT of B is C and GW_HWNDPREV is A; GW_HWNDNEXT of C
// is kNoWindow.
Hwnd getWindow(Hwnd window, std::uint32_t relation) {
  std::lock_guard lock(wm().mutex);
  WindowRecord* r = wm().find(window);
  if (r == nullptr) return kNoWindow;
  if (relation == GW_OWNER) return r->owner;
  if (relation == GW_CHILD) return r->children.empty() ? kNoWindow : r->children.front();
  // A reference into the manager's data, usable only while the mutex is held.
  const std::vector<Hwnd>& list = wm().siblingsOf(*r);
  auto at = std::find(list.begin(), list.end(), window);
  switch (relation) {
    case GW_HWNDFIRST:
      return list.front();
    case GW_HWNDLAST:
      return list.back();
    case GW_HWNDNEXT:
      return at + 1 < list.end() ? *(at + 1) : kNoWindow;
    case GW_HWNDPREV:
      return at > list.begin() ? *(at - 1) : kNoWindow;
    default:
      return kNoWindow;
  }
}

Hwnd getTopLevel(Hwnd window) {
  std::lock_guard lock(wm().mutex);
  return wm().topLevelOf(window);
}

bool isChild(Hwnd parent, Hwnd child) {
  std::lock_guard lock(wm().mutex);
  return wm().isAncestor(parent, child);
}

Hwnd getTopWindow() {
  std::lock_guard lock(wm().mutex);
  return wm().topLevels.empty() ? kNoWindow : wm().topLevels.front();
}

std::intptr_t getWindowLong(Hwnd window, std::int32_t index) {
  std::lock_guard lock(wm().mutex);
  const WindowRecord* r = wm().find(window);
  if (r == nullptr) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<std::intptr_t>(r->proc);
    case GWL_ID:
      return r->id;
    case GWL_STYLE:
      // Going through a signed 32-bit value sign-extends the bits, so a style of 0x80000000 is
      // answered as a negative number. setWindowLong reports old styles the same way.
      return static_cast<std::int32_t>(r->style);
    case GWL_EXSTYLE:
      return static_cast<std::int32_t>(r->exStyle);
    case GWL_USERDATA:
      return r->userData;
    default:
      break;
  }
  // The whole value must fit in the extra bytes. With 8-byte values and 16 extra bytes, offsets 0
  // to 8 are accepted and 9 answers 0.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(std::intptr_t) > r->extra.size())
    return 0;
  std::intptr_t value;
  // Copied bytewise because the offset need not be aligned for an intptr_t.
  std::memcpy(&value, r->extra.data() + index, sizeof value);
  return value;
}

std::intptr_t setWindowLong(Hwnd window, std::int32_t index, std::intptr_t value) {
  std::lock_guard lock(wm().mutex);
  WindowRecord* r = wm().find(window);
  if (r == nullptr) return 0;
  std::intptr_t old;
  switch (index) {
    case GWL_WNDPROC:
      // A null procedure is refused, since the next message would call it.
      if (value == 0) return 0;
      old = reinterpret_cast<std::intptr_t>(r->proc);
      r->proc = reinterpret_cast<WindowProc>(value);
      return old;
    case GWL_ID:
      old = r->id;
      r->id = value;
      return old;
    case GWL_STYLE:
      old = static_cast<std::int32_t>(r->style);
      r->style = static_cast<std::uint32_t>(value);
      return old;
    case GWL_EXSTYLE:
      old = static_cast<std::int32_t>(r->exStyle);
      r->exStyle = static_cast<std::uint32_t>(value);
      return old;
    case GWL_USERDATA:
      old = r->userData;
      r->userData = value;
      return old;
    default:
      break;
  }
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(std::intptr_t) > r->extra.size())
    return 0;
  std::memcpy(&old, r->extra.data() + index, sizeof old);
  std::memcpy(r->extra.data() + index, &value, sizeof value);
  return old;
}

std::string getClassName(Hwnd window) {
  return readRecord(window, std::string(),
                    [](const WindowRecord& r) { return r.windowClass->name; });
}

std::uintptr_t getWindowThreadId(Hwnd window) {
  return readRecord(window, std::uintptr_t{0},
                    [](const WindowRecord& r) { return r.queue->id(); });
}

std::uintptr_t currentThreadId() { return detail::currentQueue()->id(); }

bool setWindowText(Hwnd window, std::u16string_view text) {
  // WM_SETTEXT passes only a pointer, so the text needs a terminator and must stay alive until the
  // send returns.
  const std::u16string copy(text);
  return isWindow(window) &&
         sendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str())) != 0;
}

std::u16string getWindowText(Hwnd window) {
  const LResult length = sendMessage(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // One unit more than the length, for the terminator WM_GETTEXT writes. A length of 5 gives a
  // buffer of 6 and a result of 5.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const LResult copied = sendMessage(window, WM_GETTEXT, text.size(),
                                     reinterpret_cast<LParam>(text.data()));
  // The text may change between the two messages, and a procedure may answer any number, so the
  // count is held between 0 and the length.
  text.resize(static_cast<std::size_t>(std::clamp<LResult>(copied, 0, length)));
  return text;
}

bool enableWindow(Hwnd window, bool enable) {
  bool wasDisabled;
  {
    std::lock_guard lock(wm().mutex);
    WindowRecord* r = wm().find(window);
    if (r == nullptr) return false;
    wasDisabled = (r->style & WS_DISABLED) != 0;
    // Already in the wanted state: disabling a disabled window compares true with true and returns
    // without a message.
    if (wasDisabled == !enable) return wasDisabled;
    r->style = enable ? r->style & ~WS_DISABLED : r->style | WS_DISABLED;
  }
  // Focus leaves the window and its descendants before WM_ENABLE is sent, so the handler already
  // sees it gone.
  if (!enable) {
    Hwnd focus = getFocus();
    if (focus == window || isChild(window, focus)) setFocus(kNoWindow);
  }
  sendMessage(window, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

// Looks at the window's own bit alone; a disabled ancestor does not count.
bool isWindowEnabled(Hwnd window) {
  return readRecord(window, false,
                    [](const WindowRecord& r) { return (r.style & WS_DISABLED) == 0; });
}

}  // namespace brevanic::window
