// The form's items: the child windows of the current screen in screen order (the ticker,
// when there is one, first), each with its label, laid out as one column in the form
// window's client area with a vertical scroll range that covers them; removed items of the
// pooled classes kept hidden for reuse (at most 15 per pool). UI thread only.
//
// Layout from an index: each item (and its label before it) is a line of its own at x 3
// and 5 pixels below what is above (no margins with the ticker's layout bit), aligned right
// or centre within the item width by its layout word; the layout value 0x200000 fills the
// rest of the client area (List and TextBox screens). Items above the index do not move.
// The scroll range is taken from the coordinates of the moment: the current view's top is
// position 0, content scrolled up lies at negative positions; with content no taller than
// the client area there is no range (and no bar).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "forms/choice_list.h"
#include "forms/native_item.h"
#include "graphics/image_surface.h"
#include "window/types.h"

namespace brevanic::forms {

class NativeChoiceGroup;
class NativeCustomItem;
class NativeDateField;
class NativeGauge;
class NativeSpacer;
class NativeList;
class NativeImageItem;
class NativeStringItem;
class NativeTextBox;
class NativeTextField;
class NativeTicker;

class ItemManager {
 public:
  static constexpr std::size_t kPoolLimit = 15;

  explicit ItemManager(window::Hwnd formWindow);
  ~ItemManager();
  ItemManager(const ItemManager&) = delete;
  ItemManager& operator=(const ItemManager&) = delete;

  // The width an item may take: the client width less a scroll bar less 6.
  // Set by the VM thread when the class side reports the screen size.
  std::int32_t itemWidth() const { return itemWidth_.load(std::memory_order_relaxed); }
  void setItemWidth(std::int32_t width) { itemWidth_.store(width, std::memory_order_relaxed); }

  void appendItem(NativeItem* item);
  void appendTicker(NativeItem* ticker);
  // Removes `count` items at `index` (pooled or destroyed, their labels destroyed) and puts
  // `item` (just appended, so the last one; or nullptr) in their place.
  void replaceItems(NativeItem* item, std::int32_t index, std::int32_t count);
  void setItemLabel(NativeItem* item, std::u16string_view text);
  void setItemLayout(NativeItem* item, std::int32_t layout);
  void relayoutFrom(std::int32_t index);
  void relayoutFromItem(NativeItem* item);
  // Destroys every item, label and pooled object.
  void releaseAll();

  NativeItem* findItemByWindow(window::Hwnd window) const;
  // The most recently pooled object of that pool, shown again; nullptr when it is empty.
  NativeItem* takeFromPool(ItemPool pool);

  // Factories: each appends the new (or reused) item.
  NativeStringItem* createStringItem(std::u16string_view text, std::int32_t appearance,
                                     std::int32_t layout);
  NativeCustomItem* createCustomItem(std::int32_t width, std::int32_t height,
                                     std::int32_t layout);
  // The ticker, placed first.
  NativeTicker* createTicker(std::u16string_view text);
  NativeImageItem* createImageItem(const graphics::ImageSurface* image, std::int32_t appearance,
                                   std::int32_t layout);
  // A text box fills the client area and takes the focus; a text field takes it when no
  // item has it. change: the number of the class side's last change of the text.
  NativeTextBox* createTextBox(std::u16string_view text, std::int32_t constraints,
                               std::int32_t maxSize, std::int32_t change);
  NativeTextField* createTextField(std::u16string_view text, std::int32_t constraints,
                                   std::int32_t maxSize, std::int32_t change, std::int32_t layout);
  // The List screen over the whole client area, focused.
  NativeList* createList(std::int32_t type, std::vector<ChoiceElement> elements,
                         std::int32_t selectCommand);
  // A choice group as wide as the items; pooled apart for POPUP and the other types.
  NativeChoiceGroup* createChoiceGroup(std::int32_t type, std::vector<ChoiceElement> elements,
                                       std::int32_t layout);

  // An interactive gauge takes the focus when no item has it.
  NativeGauge* createGauge(bool interactive, std::int32_t maximum, std::int32_t value,
                           std::int32_t layout);
  NativeDateField* createDateField(std::int32_t mode, bool hasValue, std::int64_t ms,
                                   std::int32_t layout);
  NativeSpacer* createSpacer(std::int32_t width, std::int32_t height, std::int32_t layout);

  // A focusable item made while no item of the form has the focus takes it.
  void focusIfFirst(NativeItem* item);

  const std::vector<NativeItem*>& items() const { return items_; }
  std::size_t pooled(ItemPool pool) const { return pools_[static_cast<int>(pool)].size(); }
  NativeItem* focusItem = nullptr;

 private:
  std::int32_t indexOf(const NativeItem* item) const;
  std::int32_t place(window::Hwnd window, std::int32_t x, std::int32_t y, window::Hwnd insertAfter,
                     std::int32_t layout);
  void updateScrollRange();
  void destroyLabel(NativeItem* item);
  void recycle(NativeItem* item);
  static void destroyItem(NativeItem* item);

  window::Hwnd form_;
  std::atomic<std::int32_t> itemWidth_;
  std::vector<NativeItem*> items_;
  std::map<NativeItem*, NativeStringItem*> labels_;
  std::array<std::vector<NativeItem*>, kItemPoolCount> pools_;
};

// Scrolls the form's content by `delta` (positive: the view moves down the content),
// limited to the scroll range.
void scrollFormBy(window::Hwnd formWindow, std::int32_t delta);
// Scrolls so that the child is in view, its top first.
void scrollIntoView(window::Hwnd formWindow, window::Hwnd child);

}  // namespace brevanic::forms
