/*
 * Keeps the process-wide table from handles to live items. The NativeItem constructor enters the
 * object and the destructor removes it, so findItem and itemOfWindow see just objects that still
 * exist; one mutex guards each access.
 */
#include "forms/native_item.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "window/window_position.h"

namespace brevanic::forms {

namespace {

constexpr std::int32_t kFirstHandle = 0x10000000;

struct ItemTable {
  std::mutex mutex;
  std::map<std::int32_t, NativeItem*> items;
  std::int32_t next = kFirstHandle;
};

ItemTable& table() {
  // Never destroyed, so an item deleted during program exit still finds the table and its mutex.
  static auto* const instance = new ItemTable;
  return *instance;
}

std::int32_t addItem(NativeItem* item) {
  ItemTable& t = table();
  std::lock_guard lock(t.mutex);
  const std::int32_t handle = t.next;
  // Starts over at the first handle instead of overflowing into negative numbers.
  t.next = t.next == 0x7FFFFFFF ? kFirstHandle : t.next + 1;
  t.items[handle] = item;
  return handle;
}

}  // namespace

NativeItem::NativeItem() : handle_(addItem(this)) {}

NativeItem::~NativeItem() {
  ItemTable& t = table();
  std::lock_guard lock(t.mutex);
  t.items.erase(handle_);
}

window::Rect NativeItem::getBoundingRect() const {
  window::Rect r = window::getWindowRect(getHwnd());
  if (labelWnd != window::kNoWindow) {
    const window::Rect l = window::getWindowRect(labelWnd);
    r.left = std::min(r.left, l.left);
    r.top = l.top;
    r.right = std::max(r.right, l.right);
  }
  return r;
}

void NativeItem::releaseResources() { commands.clear(); }

NativeItem* findItem(std::int32_t handle) {
  ItemTable& t = table();
  std::lock_guard lock(t.mutex);
  const auto it = t.items.find(handle);
  return it == t.items.end() ? nullptr : it->second;
}

NativeItem* itemOfWindow(window::Hwnd window) {
  // An item whose window is not created yet may also report kNoWindow, so searching for it could
  // return an unrelated item.
  if (window == window::kNoWindow) return nullptr;
  ItemTable& t = table();
  std::lock_guard lock(t.mutex);
  for (const auto& [handle, item] : t.items)
    if (item->getHwnd() == window) return item;
  return nullptr;
}

}  // namespace brevanic::forms
