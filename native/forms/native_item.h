// The common base of every item the form window shows (screens, form items, labels and the
// ticker): a child window of the form window owned by one object of the NativeItem family.
//
// An item's native handle (what the class side keeps as its id) is a 32-bit number from
// the item table, never an address: a handle that outlived its item finds nothing, and a
// handle of another class finds nothing through itemAs<T>. Handles start at 0x10000000,
// far above the counter the class side numbers its other screens with.
//
// The object lives as long as its window: the window's last message (WM_NCDESTROY) deletes
// it. `released` is set before the form destroys a window on purpose; whoever destroys an
// item's window must first drop every pointer to the object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/command_order.h"
#include "window/types.h"

namespace brevanic::forms {

// The pools the form keeps removed items in for reuse, by class.
enum class ItemPool { none, stringItem, choiceGroup, popupChoiceGroup, imageItem, gauge, customItem };
inline constexpr int kItemPoolCount = 7;

class NativeItem {
 public:
  NativeItem();
  virtual ~NativeItem();
  NativeItem(const NativeItem&) = delete;
  NativeItem& operator=(const NativeItem&) = delete;

  // The item's window rectangle in screen coordinates, joined with its label's: the
  // smaller left, the label's top, the larger right, the item's bottom.
  virtual window::Rect getBoundingRect() const;
  // Reports the item's value to the class side; nothing for items without one.
  virtual void fireStateChanged() {}
  virtual window::Hwnd getHwnd() const = 0;
  // Drops what the class side gave the item (its commands), for reuse from a pool.
  virtual void releaseResources();
  // Where the item goes when the form removes it; ItemPool::none destroys it.
  virtual ItemPool pool() const { return ItemPool::none; }

  std::int32_t handle() const { return handle_; }

  window::Hwnd labelWnd = window::kNoWindow;
  std::int32_t defaultCommand = 0;
  std::u16string label;
  std::vector<CommandEntry> commands;
  std::int32_t layout = 0;
  bool released = false;

 private:
  std::int32_t handle_;
};

// The item of a handle, or nullptr when none lives under it.
NativeItem* findItem(std::int32_t handle);
template <class T>
T* itemAs(std::int32_t handle) {
  return dynamic_cast<T*>(findItem(handle));
}
// The item whose window that is, or nullptr.
NativeItem* itemOfWindow(window::Hwnd window);

}  // namespace brevanic::forms
