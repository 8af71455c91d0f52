/*
 * Keeps a form's items in order, stacks their windows from top to bottom and scrolls them. The
 * create methods take a window from a pool or make a new one, append it and lay it out;
 * replaceItems can then move that last item to its real index and retire the ones it replaces.
 * Labels are separate windows, kept in a map by item and placed above it. Changes to the list, a
 * label or a layout lead to relayoutFrom, which places the windows from the changed index on and
 * then updates the scroll range. Retired items go back to their pool while it has room, otherwise
 * they are destroyed.
 */
#include "forms/item_manager.h"

#include <algorithm>

#include "forms/choice_group.h"
#include "forms/custom_item.h"
#include "forms/date_field.h"
#include "forms/gauge.h"
#include "forms/form_messages.h"
#include "forms/image_item.h"
#include "forms/native_list.h"
#include "forms/spacer.h"
#include "forms/string_item.h"
#include "forms/text_editor.h"
#include "forms/ticker.h"
#include "window/focus.h"
#include "window/scroll_bar.h"
#include "window/styles.h"
#include "window/system_metrics.h"
#include "window/window_position.h"
#include "window/focus.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

// A child's rectangle in its parent's client coordinates.
Rect childRect(Hwnd parent, Hwnd child) {
  const Rect r = getWindowRect(child);
  Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  // getWindowRect answers in screen coordinates, and kNoWindow as the source stands for the
  // screen. The result includes the current scrolling, as scrollFormBy moves the child windows
  // themselves.
  mapWindowPoints(kNoWindow, parent, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

// The scroll bar's width is set aside whether or not the bar shows, so its appearance does not
// call for new line breaks. The 6 are a margin of 3 on each side: a client width of 240 and a bar
// of 13 leave 221.
ItemManager::ItemManager(Hwnd formWindow)
    : form_(formWindow),
      itemWidth_(getClientRect(formWindow).width() - getSystemMetrics(SM_CXVSCROLL) - 6) {}

ItemManager::~ItemManager() { releaseAll(); }

// Answers -1 for an item not in the list, such as one resting in a pool; callers use that to
// ignore it.
std::int32_t ItemManager::indexOf(const NativeItem* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<std::int32_t>(it - items_.begin());
}

void ItemManager::appendItem(NativeItem* item) {
  items_.push_back(item);
  // Items above keep their places, so laying out the new last one is enough.
  relayoutFrom(static_cast<std::int32_t>(items_.size()) - 1);
}

void ItemManager::appendTicker(NativeItem* ticker) {
  items_.push_back(ticker);
  // A ticker belongs on top: replaceItems takes it off the end, puts it at index 0 and lays out
  // the whole form below it.
  replaceItems(ticker, 0, 0);
}

// Moves a window without changing its size and answers its bottom edge, where the next one starts.
// With an item width of 200, a window 50 wide lands at x = 3 + 150 = 153 when right-aligned and at
// 3 + 75 = 78 when centred. The 5 added to y is the gap between neighbours.
std::int32_t ItemManager::place(Hwnd window, std::int32_t x, std::int32_t y, Hwnd insertAfter,
                                std::int32_t layout) {
  const Rect r = getWindowRect(window);
  if ((layout & kLayoutNoMargins) == 0) {
    x += 3;
    y += 5;
  }
  const std::int32_t align = layout & kLayoutAlignMask;
  if (align == kLayoutRight) x += itemWidth() - r.width();
  if (align == kLayoutCentre) x += (itemWidth() - r.width()) / 2;
  setWindowPos(window, insertAfter, x, y, r.width(), r.height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
  return y + r.height();
}

// Each window is inserted behind the one before it, so the z-order, which dialog-style tabbing
// follows, matches the list. An index past the end, as after removing the last items, places
// nothing and only refreshes the scroll range.
void ItemManager::relayoutFrom(std::int32_t index) {
  const auto count = static_cast<std::int32_t>(items_.size());
  if (index >= 0 && index < count) {
    const Rect client = getClientRect(form_);
    std::int32_t y = client.top;
    Hwnd insertAfter = HWND_BOTTOM;
    if (index > 0) {
      insertAfter = items_[static_cast<std::size_t>(index - 1)]->getHwnd();
      // Starts from where the previous item is now, so a scrolled form is continued at its
      // scrolled position.
      y = childRect(form_, insertAfter).bottom;
    }
    for (std::int32_t i = index; i < count; ++i) {
      NativeItem* item = items_[static_cast<std::size_t>(i)];
      const Hwnd window = item->getHwnd();
      // Compared as a whole value, not as a flag: such an item takes the full width and the height
      // left over, without margins or label.
      if (item->layout == kLayoutFill) {
        setWindowPos(window, insertAfter, client.left, y, client.width(), client.bottom - y,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE);
        y = client.bottom;
      } else {
        if (item->labelWnd != kNoWindow) {
          // The label follows its item's alignment; the extra pixel separates the two.
          y = place(item->labelWnd, client.left, y, insertAfter, item->layout) + 1;
          insertAfter = item->labelWnd;
        }
        y = place(window, client.left, y, insertAfter, item->layout);
      }
      insertAfter = window;
    }
  }
  updateScrollRange();
}

void ItemManager::relayoutFromItem(NativeItem* item) {
  const std::int32_t index = indexOf(item);
  if (index >= 0) relayoutFrom(index);
}

void ItemManager::updateScrollRange() {
  if (items_.empty()) return;
  const NativeItem* first = items_.front();
  // The content starts at the first item's label if it has one, as that lies above the item.
  const Hwnd top = first->labelWnd != kNoWindow ? first->labelWnd : first->getHwnd();
  const std::int32_t contentTop = childRect(form_, top).top;
  const std::int32_t contentBottom = childRect(form_, items_.back()->getHwnd()).bottom;
  const std::int32_t page = getClientRect(form_).height();
  ScrollInfo info;
  info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Content from 5 to 400 in a page of 268 does not fit, so the range becomes 0 to 405: five
  // pixels of air at both ends.
  if (contentBottom - contentTop > page) {
    info.min = contentTop - 5;
    info.max = contentBottom + 5;
    info.page = static_cast<std::uint32_t>(page);
  }
  setScrollInfo(form_, SB_VERT, info, true);
}

void ItemManager::destroyLabel(NativeItem* item) {
  const auto it = labels_.find(item);
  if (it != labels_.end()) {
    // Set before destroyWindow, which sends its messages to the window during the call, so their
    // handler already finds the mark.
    it->second->released = true;
    destroyWindow(it->second->getHwnd());
    labels_.erase(it);
  }
  // The item may come back from a pool. A label text left behind would make setItemLabel take an
  // equal new text as already shown, and an old handle would be laid out.
  item->labelWnd = kNoWindow;
  item->label.clear();
}

void ItemManager::destroyItem(NativeItem* item) {
  item->released = true;
  destroyWindow(item->getHwnd());
}

// Retires an item that leaves the list. If its kind is pooled and there is room, the window is
// hidden and kept for takeFromPool; otherwise it is destroyed. The focus pointer is dropped first
// in either case.
void ItemManager::recycle(NativeItem* item) {
  if (item == focusItem) focusItem = nullptr;
  const ItemPool pool = item->pool();
  if (pool == ItemPool::none) {
    destroyItem(item);
    return;
  }
  std::vector<NativeItem*>& objects = pools_[static_cast<int>(pool)];
  if (objects.size() >= kPoolLimit) {
    destroyItem(item);
    return;
  }
  item->releaseResources();
  objects.push_back(item);
  showWindow(item->getHwnd(), SW_HIDE);
}

// Replaces count items from index by one item, or only removes them when item is null. A new item
// was already appended by its create method, so it is taken off the end first: with A, B, C, N,
// the call (N, 1, 1) gives A, N, C.
void ItemManager::replaceItems(NativeItem* item, std::int32_t index, std::int32_t count) {
  if (item != nullptr && !items_.empty() && items_.back() == item) items_.pop_back();
  const auto size = static_cast<std::int32_t>(items_.size());
  index = std::clamp(index, 0, size);
  // Held to what follows index: of 3 items, index 2 with a count of 5 removes one.
  count = std::clamp(count, 0, size - index);
  for (std::int32_t i = index; i < index + count; ++i) {
    NativeItem* removed = items_[static_cast<std::size_t>(i)];
    destroyLabel(removed);
    recycle(removed);
  }
  items_.erase(items_.begin() + index, items_.begin() + index + count);
  if (item != nullptr) items_.insert(items_.begin() + index, item);
  relayoutFrom(index);
}

void ItemManager::setItemLabel(NativeItem* item, std::u16string_view text) {
  // An empty text for an item that has no label also stops here, so no empty label window is made.
  if (indexOf(item) < 0 || item->label == text) return;
  const auto it = labels_.find(item);
  NativeStringItem* label;
  if (it == labels_.end()) {
    // The label is made with layout 0, as relayoutFrom places it by its item's layout instead.
    label = NativeStringItem::create(form_, text, kAppearanceLabel, itemWidth(), 0);
    if (label == nullptr) return;
    labels_[item] = label;
  } else {
    label = it->second;
    label->setText(text);
  }
  item->label = text;
  item->labelWnd = label->getHwnd();
  relayoutFromItem(item);
}

void ItemManager::setItemLayout(NativeItem* item, std::int32_t layout) {
  if (indexOf(item) < 0) return;
  item->layout = layout;
  relayoutFromItem(item);
}

void ItemManager::releaseAll() {
  for (auto& [item, label] : labels_) {
    label->released = true;
    destroyWindow(label->getHwnd());
  }
  labels_.clear();
  std::vector<NativeItem*> all;
  // Empties the list before the windows are destroyed, so a lookup during their messages finds no
  // item.
  all.swap(items_);
  for (auto& pool : pools_) {
    all.insert(all.end(), pool.begin(), pool.end());
    pool.clear();
  }
  for (NativeItem* item : all) destroyItem(item);
  focusItem = nullptr;
}

NativeItem* ItemManager::findItemByWindow(Hwnd window) const {
  for (NativeItem* item : items_)
    if (item->getHwnd() == window) return item;
  return nullptr;
}

// Takes the item retired last and shows its window, still with its old content; the caller must
// reset it. The casts in the create methods rely on recycle having filed each item under its own
// pool().
NativeItem* ItemManager::takeFromPool(ItemPool pool) {
  std::vector<NativeItem*>& objects = pools_[static_cast<int>(pool)];
  if (objects.empty()) return nullptr;
  NativeItem* item = objects.back();
  objects.pop_back();
  showWindow(item->getHwnd(), SW_SHOWNORMAL);
  return item;
}

NativeStringItem* ItemManager::createStringItem(std::u16string_view text, std::int32_t appearance,
                                                std::int32_t layout) {
  // A button's text wraps 6 pixels earlier: at 215 for an item width of 221.
  const std::int32_t wrap = appearance == kAppearanceButton ? itemWidth() - 6 : itemWidth();
  auto* item = static_cast<NativeStringItem*>(takeFromPool(ItemPool::stringItem));
  if (item != nullptr)
    item->reset(text, appearance, wrap, layout);
  else
    item = NativeStringItem::create(form_, text, appearance, wrap, layout);
  if (item != nullptr) appendItem(item);
  return item;
}

NativeCustomItem* ItemManager::createCustomItem(std::int32_t width, std::int32_t height,
                                                std::int32_t layout) {
  auto* item = static_cast<NativeCustomItem*>(takeFromPool(ItemPool::customItem));
  if (item != nullptr)
    item->reset(width, height, layout);
  else
    item = NativeCustomItem::create(form_, width, height, layout);
  if (item != nullptr) appendItem(item);
  return item;
}

NativeTextBox* ItemManager::createTextBox(std::u16string_view text, std::int32_t constraints,
                                          std::int32_t maxSize, std::int32_t change) {
  NativeTextBox* box = NativeTextBox::create(form_, text, constraints, maxSize, change);
  if (box != nullptr) appendItem(box);
  return box;
}

NativeTextField* ItemManager::createTextField(std::u16string_view text, std::int32_t constraints,
                                              std::int32_t maxSize, std::int32_t change, std::int32_t layout) {
  NativeTextField* field = NativeTextField::create(form_, text, constraints, maxSize, change, itemWidth(), layout);
  if (field == nullptr) return nullptr;
  appendItem(field);
  // Takes the focus if no item of the form has it, so a field added later does not pull the user
  // away from another item.
  if (findItemByWindow(getFocus()) == nullptr) setFocus(field->getHwnd());
  return field;
}

NativeTicker* ItemManager::createTicker(std::u16string_view text) {
  NativeTicker* ticker = NativeTicker::create(form_, text);
  if (ticker != nullptr) appendTicker(ticker);
  return ticker;
}

NativeImageItem* ItemManager::createImageItem(const graphics::ImageSurface* image,
                                              std::int32_t appearance, std::int32_t layout) {
  auto* item = static_cast<NativeImageItem*>(takeFromPool(ItemPool::imageItem));
  if (item != nullptr)
    item->reset(image, appearance, layout);
  else
    item = NativeImageItem::create(form_, image, appearance, layout);
  if (item != nullptr) appendItem(item);
  return item;
}

NativeGauge* ItemManager::createGauge(bool interactive, std::int32_t maximum,
                                      std::int32_t value, std::int32_t layout) {
  auto* gauge = static_cast<NativeGauge*>(takeFromPool(ItemPool::gauge));
  if (gauge != nullptr)
    gauge->reset(interactive, maximum, value, layout);
  else
    gauge = NativeGauge::create(form_, interactive, maximum, value, layout);
  if (gauge == nullptr) return nullptr;
  appendItem(gauge);
  // A gauge that takes no input does not claim the first focus.
  if (interactive) focusIfFirst(gauge);
  return gauge;
}

NativeDateField* ItemManager::createDateField(std::int32_t mode, bool hasValue, std::int64_t ms,
                                              std::int32_t layout) {
  NativeDateField* field = NativeDateField::create(form_, mode, hasValue, ms, itemWidth(), layout);
  if (field != nullptr) appendItem(field);
  return field;
}

NativeSpacer* ItemManager::createSpacer(std::int32_t width, std::int32_t height,
                                        std::int32_t layout) {
  NativeSpacer* spacer = NativeSpacer::create(form_, width, height, layout);
  if (spacer != nullptr) appendItem(spacer);
  return spacer;
}

void ItemManager::focusIfFirst(NativeItem* item) {
  if (findItemByWindow(getFocus()) == nullptr) setFocus(item->getHwnd());
}

NativeList* ItemManager::createList(std::int32_t type, std::vector<ChoiceElement> elements,
                                    std::int32_t selectCommand) {
  NativeList* list = NativeList::create(form_, type, std::move(elements), selectCommand);
  if (list != nullptr) appendItem(list);
  return list;
}

NativeChoiceGroup* ItemManager::createChoiceGroup(std::int32_t type,
                                                  std::vector<ChoiceElement> elements,
                                                  std::int32_t layout) {
  // Popup groups have a pool of their own, apart from the other types.
  const ItemPool pool = type == kChoicePopup ? ItemPool::popupChoiceGroup : ItemPool::choiceGroup;
  auto* group = static_cast<NativeChoiceGroup*>(takeFromPool(pool));
  if (group != nullptr)
    group->reset(std::move(elements), itemWidth(), layout);
  else
    group = NativeChoiceGroup::create(form_, type, std::move(elements), itemWidth(), layout);
  if (group == nullptr) return nullptr;
  appendItem(group);
  focusIfFirst(group);
  return group;
}

// Moves the content by delta pixels, down the content when positive, and then sets the bar to
// match.
void scrollFormBy(Hwnd formWindow, std::int32_t delta) {
  ScrollInfo info;
  info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (!getScrollInfo(formWindow, SB_VERT, info)) return;
  const auto page = static_cast<std::int32_t>(info.page);
  if (info.pos + delta < info.min)
    delta = -info.pos;
  else if (info.max < info.pos + delta + page)
    delta = info.max - page - info.pos + 1;
  // The windows move against delta, and SW_SCROLLCHILDREN carries the item windows along, so no
  // new layout is needed.
  scrollWindowEx(formWindow, 0, -delta, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  setScrollPos(formWindow, SB_VERT, info.pos + delta, true);
}

void scrollIntoView(Hwnd formWindow, Hwnd child) {
  const Rect p = getClientRect(formWindow);
  const Rect c = childRect(formWindow, child);
  if (c.top < p.top)
    scrollFormBy(formWindow, c.top - p.top);
  else if (c.bottom > p.bottom)
    scrollFormBy(formWindow, std::min(c.bottom - p.bottom, c.top - p.top));
}

}  // namespace brevanic::forms
