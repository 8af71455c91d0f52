// The window side of an item: each item class registers its own window class once, whose
// procedure finds the item object (GWL_USERDATA) and hands it the message; what the item
// does not handle goes to the handling every form item shares, then to the default
// procedure, or to the procedure of the control class the item's class superclasses. The
// window's last message deletes the object.
//
// Shared handling: WM_SETFOCUS and WM_KILLFOCUS tell the form (item_manager.h), WM_GETDLGCODE
// answers DLGC_WANTALLKEYS, Enter (WM_CHAR 13) reports the item's value and then fires its
// default command, Up and Down move between the form's items (traverseItems).
#pragma once

#include <cstdint>
#include <string_view>

#include "forms/native_item.h"
#include "window/types.h"

namespace brevanic::forms {

class ItemWindow : public NativeItem {
 public:
  window::Hwnd getHwnd() const override { return hwnd_; }

 protected:
  // Creates the item's window of that class (registered with the class background on first
  // use, or as a superclass of `baseClass`) as a child of the form window, with that text.
  bool createItemWindow(std::string_view className, std::uint32_t style, const window::Rect& rect,
                        window::Hwnd formWindow, std::string_view baseClass = {},
                        std::u16string_view text = {});
  // What the item's class passes on: the superclassed control's procedure, or the default.
  window::LResult passOn(std::uint32_t message, window::WParam wParam, window::LParam lParam);
  // A tap's focus: a focusable item without the focus takes it; answers whether the item
  // had the focus before.
  bool takeFocusOnTap();
  // The item's own handling; `handled` false passes the message on.
  virtual window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                        window::LParam lParam, bool& handled) = 0;

 private:
  static window::LResult procedure(window::Hwnd window, std::uint32_t message,
                                   window::WParam wParam, window::LParam lParam);
  window::Hwnd hwnd_ = window::kNoWindow;
  window::WindowProc base_ = nullptr;
};

// Up (down false) or Down from the item: an item reaching beyond the form's view on that
// side scrolls the form by a third of the view and keeps the focus; otherwise the focus
// moves to the previous or next tab item (nothing when that one wraps around to the other
// end), the form scrolling first (Down) or then (Up) by as much as brings it into view, at
// most a third.
void traverseItems(NativeItem* item, bool down);

}  // namespace brevanic::forms
