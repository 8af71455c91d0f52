/*
 * Ties window messages to item objects and moves the focus between a form's items.
 * createItemWindow hands the object over as the creation parameter; procedure stores it in
 * GWL_USERDATA at WM_NCCREATE and from then on offers messages first to the object's
 * handleMessage, then to the shared switch, then to passOn. WM_NCDESTROY leaves that path and
 * deletes the object, so an item has to be allocated with new. traverseItems works from the form's
 * tab order and its scroll position at that moment.
 */
#include "forms/item_window.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "forms/form_window.h"
#include "forms/item_manager.h"
#include "window/default_window_proc.h"
#include "window/focus.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

bool ItemWindow::createItemWindow(std::string_view className, std::uint32_t style,
                                  const Rect& rect, Hwnd formWindow, std::string_view baseClass,
                                  std::u16string_view text) {
  static std::mutex registered;
  static std::set<std::string> names;
  WindowClass base;
  if (!baseClass.empty() && !getClassInfo(baseClass, base)) return false;
  // Set before the window exists, because createWindowEx already sends messages that can reach
  // passOn.
  base_ = baseClass.empty() ? nullptr : base.proc;
  {
    std::lock_guard lock(registered);
    // The insert succeeds just for the first item of a class name; later items skip the
    // registration and share the class.
    if (names.insert(std::string(className)).second) {
      WindowClass c = base;
      c.name = std::string(className);
      c.proc = procedure;
      if (baseClass.empty()) c.background = brushFromColourIndex(COLOR_WINDOW);
      registerClass(c);
    }
  }
  hwnd_ = createWindowEx(0, className, text, style, rect.left, rect.top, rect.width(),
                         rect.height(), formWindow, 0, this);
  return hwnd_ != kNoWindow;
}

LResult ItemWindow::passOn(std::uint32_t message, WParam wParam, LParam lParam) {
  if (base_ != nullptr) return callWindowProc(base_, hwnd_, message, wParam, lParam);
  return defWindowProc(hwnd_, message, wParam, lParam);
}

LResult ItemWindow::procedure(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
    auto* item = static_cast<ItemWindow*>(cs->createParams);
    item->hwnd_ = window;
    setWindowLong(window, GWL_USERDATA, reinterpret_cast<std::intptr_t>(item));
  }
  auto* item = reinterpret_cast<ItemWindow*>(getWindowLong(window, GWL_USERDATA));
  // A message that comes before WM_NCCREATE, or after the pointer is cleared, has no object to go
  // to.
  if (item == nullptr) return defWindowProc(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Cleared first, so that a message sent while the base procedure cleans up cannot reach the
    // object about to be deleted.
    setWindowLong(window, GWL_USERDATA, 0);
    item->passOn(message, wParam, lParam);
    delete item;
    return 0;
  }
  bool handled = true;
  const LResult result = item->handleMessage(message, wParam, lParam, handled);
  // A handler that may have destroyed the item must leave handled true, since the code after this
  // return uses the object again.
  if (handled) return result;
  switch (message) {
    case WM_SETFOCUS:
      onItemFocus(item);
      return 0;
    case WM_KILLFOCUS:
      onItemKillFocus(item, toHwnd(wParam));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case WM_CHAR:
      if (wParam != 13) return item->passOn(message, wParam, lParam);
      // The value is reported before the command fires.
      item->fireStateChanged();
      fireDefaultCommand(item);
      return 0;
    case WM_KEYDOWN:
      if (wParam != VK_UP && wParam != VK_DOWN) return item->passOn(message, wParam, lParam);
      traverseItems(item, wParam == VK_DOWN);
      return 0;
    default:
      return item->passOn(message, wParam, lParam);
  }
}

bool ItemWindow::takeFocusOnTap() {
  if (getFocus() == hwnd_) return true;
  if ((getWindowLong(hwnd_, GWL_STYLE) & WS_TABSTOP) != 0) setFocus(hwnd_);
  return false;
}

namespace {

// A window's rectangle in the form's client coordinates.
Rect inForm(Hwnd form, const Rect& screen) {
  Point corners[2] = {{screen.left, screen.top}, {screen.right, screen.bottom}};
  mapWindowPoints(kNoWindow, form, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

void traverseItems(NativeItem* item, bool down) {
  const Hwnd self = item->getHwnd();
  const Hwnd form = getParent(self);
  const Rect p = getClientRect(form);
  const std::int32_t third = p.height() / 3;
  const Rect i = inForm(form, item->getBoundingRect());
  // In a view 300 high, an item from 250 to 340 scrolls by 100 and keeps the focus; it then ends
  // at 240, and the next Down can leave it.
  if (down && i.bottom > p.bottom) {
    scrollFormBy(form, third);
    return;
  }
  if (!down && i.top < p.top) {
    scrollFormBy(form, -third);
    return;
  }
  const Hwnd next = getNextDlgTabItem(form, self, !down);
  if (next == kNoWindow || next == self) return;
  const Rect n = inForm(form, getWindowRect(next));
  if (down) {
    // A next item that ends higher up means the tab order wrapped around to the start.
    if (n.bottom < i.bottom) return;
    // With the same view, a next item from 290 to 310 gives min(290, 100), so it moves to 190.
    if (n.bottom > p.bottom) scrollFormBy(form, std::min(n.top - p.top, third));
    setFocus(next);
  } else {
    if (n.top > i.top) return;
    setFocus(next);
    if (n.top < p.top) scrollFormBy(form, -std::min(p.bottom - n.bottom, third));
  }
}

}  // namespace brevanic::forms
