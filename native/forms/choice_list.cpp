/*
 * Keeps the elements, selection, cursor and scroll position of a choice list, and draws its rows.
 * User input goes through cursorKey, choose and handleListMessage, and the hooks elementsChanged,
 * cursorMoved and chosen tell the derived class of the result. selected_ holds the chosen row for
 * the single-selection types and stays -1 for MULTIPLE, where the flags of the elements count
 * alone. A text too wide for its row slides to and fro on a timer; changes to the rows or their
 * position must stop it first, because it works from a stored text and rectangle.
 */
#include "forms/choice_list.h"

#include <algorithm>
#include <cstdlib>

#include "system/property_store.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/gdi_text.h"
#include "window/message_numbers.h"
#include "window/scroll_bar.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/timers.h"
#include "window/virtual_keys.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

constexpr std::uintptr_t kMarqueeTimer = 1;
constexpr std::uint32_t kMarqueePeriodMs = 100;
constexpr std::int32_t kMarqueeStep = 2;
// Counted in timer ticks: 15 ticks of 100 ms hold the text still for about 1.5 seconds at either
// end.
constexpr std::int32_t kMarqueePause = 15;
constexpr char16_t kIndentMark = 7;

// The shown part of an element's text: an indent mark and its width are not shown.
std::u16string_view shownText(const std::u16string& text) {
  // The second character is no text but the indent in pixels, which textLeft and drawRow add to
  // the left edge.
  if (text.size() >= 2 && text[0] == kIndentMark) return std::u16string_view(text).substr(2);
  return text;
}

std::int32_t textWidth(Hdc dc, std::u16string_view text) {
  Size size{};
  getTextExtentPoint32(dc, text.data(), static_cast<std::int32_t>(text.size()), size);
  return size.cx;
}

}  // namespace

// Gives a size from 16 to 48. No value gives 24, while text that is not a number parses as 0 and
// gives 16; "20" stays 20 and "64" becomes 48.
std::int32_t iconSizeFor(const char* value) {
  if (value == nullptr || *value == '\0') return 24;
  const long n = std::strtol(value, nullptr, 10);
  if (n <= 16) return 16;
  if (n >= 48) return 48;
  return static_cast<std::int32_t>(n);
}

std::int32_t managerIconSize() {
  // The property is read on the first call only; a later change to it has no effect while the
  // program runs.
  static const std::int32_t size = iconSizeFor(system::OPL_os_getProperty("microedition.ams.iconsize"));
  return size;
}

void ChoiceListBase::setElements(std::vector<ChoiceElement> elements) {
  stopMarquee();
  elements_ = std::move(elements);
  // For the single-selection types the last flagged element wins, and the loop after it clears the
  // other flags. If none is flagged, nothing is selected.
  selected_ = -1;
  if (type_ != kChoiceMultiple)
    for (std::size_t i = 0; i < elements_.size(); ++i)
      if (elements_[i].selected) selected_ = static_cast<std::int32_t>(i);
  // One selected row at most for the single-selection types.
  for (std::size_t i = 0; i < elements_.size() && type_ != kChoiceMultiple; ++i)
    elements_[i].selected = static_cast<std::int32_t>(i) == selected_;
  cursor_ = elements_.empty() ? -1 : std::clamp(cursor_, 0, static_cast<std::int32_t>(elements_.size()) - 1);
  top_ = 0;
  // The hook may resize the window, so it runs before the scroll bar is set from the number of
  // visible rows.
  elementsChanged();
  updateScrollBar();
  invalidateRect(getHwnd(), nullptr, true);
}

// Replaces count elements from index by a copy of the given one: count 1 replaces, count 0
// inserts, and a null element just deletes. Both numbers are clamped, so with 5 elements index 4
// and count 3 removes one. The element must not lie in elements_ itself, since it is copied after
// the erase.
void ChoiceListBase::updateElements(const ChoiceElement* element, std::int32_t index,
                                    std::int32_t count) {
  stopMarquee();
  const auto size = static_cast<std::int32_t>(elements_.size());
  index = std::clamp(index, 0, size);
  count = std::clamp(count, 0, size - index);
  elements_.erase(elements_.begin() + index, elements_.begin() + index + count);
  if (element != nullptr) elements_.insert(elements_.begin() + index, element->clone());
  // The selection follows its element; the class side tells which one it is.
  selected_ = -1;
  if (type_ != kChoiceMultiple)
    for (std::size_t i = 0; i < elements_.size(); ++i)
      if (elements_[i].selected) selected_ = static_cast<std::int32_t>(i);
  const auto rows = static_cast<std::int32_t>(elements_.size());
  // The cursor keeps its row number, not its element, so an insertion above it puts it on a
  // different element.
  cursor_ = rows == 0 ? -1 : std::clamp(cursor_ < 0 ? 0 : cursor_, 0, rows - 1);
  top_ = std::clamp(top_, 0, std::max(rows - visibleRows(), 0));
  elementsChanged();
  updateScrollBar();
  invalidateRect(getHwnd(), nullptr, true);
}

void ChoiceListBase::setSelected(std::int32_t index, bool selected) {
  if (index < 0 || index >= static_cast<std::int32_t>(elements_.size())) return;
  if (type_ == kChoiceMultiple) {
    elements_[static_cast<std::size_t>(index)].selected = selected;
  } else {
    // A single selection cannot be cleared by passing false; it moves when another row is
    // selected.
    if (!selected || index == selected_) return;
    if (selected_ >= 0) elements_[static_cast<std::size_t>(selected_)].selected = false;
    selected_ = index;
    elements_[static_cast<std::size_t>(index)].selected = true;
    // selected_ is already set here, so a cursorMoved hook that selects the same row returns at
    // once instead of recursing.
    if (type_ == kChoiceImplicit) moveCursor(index);
  }
  invalidateRect(getHwnd(), nullptr, true);
}

// Counts whole rows: 95 pixels with rows of 20 give 4. The minimum of 1 keeps page steps from
// standing still in a very low window.
std::int32_t ChoiceListBase::visibleRows() const {
  return std::max(getClientRect(getHwnd()).height() / rowHeight_, 1);
}

void ChoiceListBase::setTopRow(std::int32_t row) {
  const auto rows = static_cast<std::int32_t>(elements_.size());
  // The last page stays full: 10 rows with 4 visible allow a top row of 6 at most.
  row = std::clamp(row, 0, std::max(rows - visibleRows(), 0));
  if (row == top_) return;
  top_ = row;
  // The marquee draws into the rectangle stored at its start, which would now belong to another
  // row.
  stopMarquee();
  updateScrollBar();
  invalidateRect(getHwnd(), nullptr, true);
}

// Out-of-range rows are clamped, so callers may pass cursor_ - 1 or a whole page beyond the end.
// With 4 rows visible from row 0, moving to row 6 makes row 3 the top.
void ChoiceListBase::moveCursor(std::int32_t row) {
  const auto rows = static_cast<std::int32_t>(elements_.size());
  if (rows == 0) return;
  row = std::clamp(row, 0, rows - 1);
  if (row < top_)
    setTopRow(row);
  else if (row >= top_ + visibleRows())
    setTopRow(row - visibleRows() + 1);
  // This test comes after the scrolling, so a cursor that was scrolled out of sight is brought
  // back even when it does not move. cursorMoved runs only for a real change.
  if (row == cursor_) return;
  stopMarquee();
  cursor_ = row;
  invalidateRect(getHwnd(), nullptr, true);
  cursorMoved(row);
}

void ChoiceListBase::choose(std::int32_t row) {
  if (row < 0 || row >= static_cast<std::int32_t>(elements_.size())) return;
  if (type_ == kChoiceMultiple)
    setSelected(row, !elements_[static_cast<std::size_t>(row)].selected);
  else
    setSelected(row, true);
  // Reached even if the row was already selected, so a repeated choice is still reported to the
  // derived class.
  chosen(row);
}

// The rectangle is not clipped: rows above top_ get negative offsets. With top_ 2 and rows of 20
// pixels, row 5 starts 60 pixels down.
Rect ChoiceListBase::rowRect(std::int32_t row) const {
  const Rect client = getClientRect(getHwnd());
  const std::int32_t top = client.top + (row - top_) * rowHeight_;
  return {client.left, top, client.right, top + rowHeight_};
}

std::int32_t ChoiceListBase::rowAt(std::int32_t y) const {
  // Integer division rounds toward zero, so -5 / 20 would otherwise name the top row.
  if (y < 0) return -1;
  const std::int32_t row = top_ + y / rowHeight_;
  return row < static_cast<std::int32_t>(elements_.size()) ? row : -1;
}

void ChoiceListBase::updateScrollBar() {
  if (!scrollBar_) return;
  ScrollInfo info;
  info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.min = 0;
  // Windows limits the position to max - page + 1. For 10 rows with 4 visible that is 9 - 4 + 1 =
  // 6, the same limit as in setTopRow.
  info.max = std::max(static_cast<std::int32_t>(elements_.size()) - 1, 0);
  info.page = static_cast<std::uint32_t>(visibleRows());
  info.pos = top_;
  setScrollInfo(getHwnd(), SB_VERT, info, true);
}

// Must follow the same steps as drawRow, or the marquee and the row's text would stand apart. In
// an EXCLUSIVE row 20 pixels high, starting at 0 with an indent of 10 and an unscaled image 16
// wide, the text starts at 21 + 10 + 16 + 2 = 49; without the image it starts at 35.
std::int32_t ChoiceListBase::textLeft(std::int32_t index, const Rect& row) const {
  std::int32_t x = row.left;
  if (type_ == kChoiceMultiple || type_ == kChoiceExclusive) x += row.height() + 1;
  const ChoiceElement& e = elements_[static_cast<std::size_t>(index)];
  if (e.text.size() >= 2 && e.text[0] == kIndentMark)
    x = std::min(x + static_cast<std::int32_t>(e.text[1]), row.right);
  if (e.image.get() != nullptr) {
    // A scaled icon takes a square as wide as the row is high, whatever its own shape, because
    // drawRow centres it in that square.
    const std::int32_t imageWidth = scalesIcons() ? row.height() : e.image.width();
    return x + imageWidth + 2;
  }
  return x + 4;
}

void ChoiceListBase::drawRow(Hdc dc, std::int32_t index, const Rect& row, bool highlighted) {
  const ChoiceElement& e = elements_[static_cast<std::size_t>(index)];
  fillRect(dc, row, getSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  std::int32_t x = row.left;
  if (type_ == kChoiceMultiple || type_ == kChoiceExclusive) {
    const Rect box{row.left, row.top, row.left + row.height(), row.bottom};
    const std::uint32_t kind = type_ == kChoiceMultiple ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
    drawFrameControl(dc, box, DFC_BUTTON, kind | (e.selected ? DFCS_CHECKED : 0));
    x = box.right + 1;
  }
  if (e.text.size() >= 2 && e.text[0] == kIndentMark)
    x = std::min(x + static_cast<std::int32_t>(e.text[1]), row.right);
  if (const graphics::ImageSurface* image = e.image.get()) {
    if (scalesIcons()) {
      const std::int32_t side = row.height();
      // The longer side fills the row height and the other keeps the proportion: a 32 by 16 image
      // in a row of 20 becomes 20 by 10, set 5 pixels down.
      const std::int32_t w = image->width >= image->height ? side : side * image->width / image->height;
      const std::int32_t h = image->height >= image->width ? side : side * image->height / image->width;
      stretchSurface(dc, image, {x + (side - w) / 2, row.top + (side - h) / 2,
                                 x + (side - w) / 2 + w, row.top + (side - h) / 2 + h});
    } else {
      // Centred vertically; a taller image shows its middle, a wider one its left part.
      const std::int32_t h = std::min<std::int32_t>(image->height, row.height());
      const std::int32_t w = std::min<std::int32_t>(image->width, row.right - x);
      // For an image 30 high in a row of 20, the source starts at line (30 - 20) / 2 = 5 and the
      // target at the row's top.
      drawSurfacePart(dc, image, x, row.top + (row.height() - h) / 2, 0, (image->height - h) / 2,
                      w, h);
    }
  }
  const std::int32_t left = textLeft(index, row);
  const std::u16string_view text = shownText(e.text);
  setBkMode(dc, TRANSPARENT);
  setTextColor(dc, getSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  Rect textRect{left, row.top, row.right, row.bottom};
  // DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter.
  drawText(dc, text.data(), static_cast<std::int32_t>(text.size()), textRect,
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

void ChoiceListBase::paintRows(Hdc dc, const Rect& area, bool cursorShown) {
  fillRect(dc, area, getSysColorBrush(COLOR_WINDOW));
  const auto rows = static_cast<std::int32_t>(elements_.size());
  for (std::int32_t row = top_; row < rows; ++row) {
    const Rect r = rowRect(row);
    // Testing the top edge means that a last row cut off by the area is still drawn.
    if (r.top >= area.bottom) break;
    drawRow(dc, row, r, cursorShown && row == cursor_);
  }
}

void ChoiceListBase::paintList() {
  PaintStruct ps;
  const Hdc dc = beginPaint(getHwnd(), ps);
  paintRows(dc, getClientRect(getHwnd()), getFocus() == getHwnd());
  endPaint(getHwnd(), ps);
}

bool ChoiceListBase::cursorKey(std::uint32_t vk) {
  const bool cursorKeys = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT ||
                          vk == VK_HOME || vk == VK_END;
  // In an empty list the cursor keys still count as used, while other keys are reported as not
  // used.
  if (!cursorKeys || elements_.empty()) return cursorKeys;
  switch (vk) {
    case VK_UP: moveCursor(cursor_ - 1); break;
    case VK_DOWN: moveCursor(cursor_ + 1); break;
    case VK_PRIOR: moveCursor(cursor_ - visibleRows()); break;
    case VK_NEXT: moveCursor(cursor_ + visibleRows()); break;
    case VK_HOME: moveCursor(0); break;
    default: moveCursor(static_cast<std::int32_t>(elements_.size()) - 1); break;
  }
  return true;
}

// Starts only when the cursor is on the selected row, the window has the focus and the text is
// wider than its room. The text is copied and the row stored, so ticks need no look at the
// elements.
void ChoiceListBase::startMarquee() {
  stopMarquee();
  if (cursor_ < 0 || cursor_ != selected_ || getFocus() != getHwnd()) return;
  const Rect row = rowRect(cursor_);
  const std::int32_t left = textLeft(cursor_, row);
  const std::u16string_view text = shownText(elements_[static_cast<std::size_t>(cursor_)].text);
  const Hdc dc = getDC(getHwnd());
  const std::int32_t width = textWidth(dc, text);
  releaseDC(getHwnd(), dc);
  if (width <= row.right - left) return;
  marquee_.text = text;
  marquee_.width = width;
  marquee_.offset = 0;
  // A negative step moves the text left first, to bring its hidden end into view.
  marquee_.step = -kMarqueeStep;
  marquee_.pause = kMarqueePause;
  marquee_.row = row;
  marquee_.textX = left;
  setTimer(getHwnd(), kMarqueeTimer, kMarqueePeriodMs);
}

void ChoiceListBase::stopMarquee() {
  // A non-empty text also serves as the sign that the timer runs, so a repeated stop does nothing.
  if (marquee_.text.empty()) return;
  killTimer(getHwnd(), kMarqueeTimer);
  marquee_.text.clear();
}

void ChoiceListBase::marqueeTick() {
  if (marquee_.text.empty()) return;
  if (marquee_.pause > 0) {
    --marquee_.pause;
    return;
  }
  marquee_.offset += marquee_.step;
  const Rect row = marquee_.row;
  const std::int32_t room = row.right - marquee_.textX;
  // The offset runs between 0 and room - width. With room 100 and width 131 it goes down in steps
  // of 2 to -32, is clamped to -31, turns round after a pause, and turns again at 0.
  if (marquee_.offset >= 0 || marquee_.offset <= room - marquee_.width) {
    marquee_.offset = std::clamp(marquee_.offset, room - marquee_.width, 0);
    marquee_.step = -marquee_.step;
    marquee_.pause = kMarqueePause;
  }
  const Hdc dc = getDC(getHwnd());
  const Rect textArea{marquee_.textX, row.top, row.right, row.bottom};
  // Drawn straight to the window, outside WM_PAINT, in highlight colours because the marquee is
  // started on the focused cursor row. Refilling the text area wipes the previous position and
  // leaves box and image alone.
  fillRect(dc, textArea, getSysColorBrush(COLOR_HIGHLIGHT));
  setBkMode(dc, TRANSPARENT);
  setTextColor(dc, getSysColor(COLOR_HIGHLIGHTTEXT));
  TextMetric metric{};
  getTextMetrics(dc, metric);
  extTextOut(dc, marquee_.textX + marquee_.offset, row.top + (row.height() - metric.height) / 2,
             ETO_CLIPPED, &textArea, marquee_.text.data(),
             static_cast<std::int32_t>(marquee_.text.size()));
  releaseDC(getHwnd(), dc);
}

bool ChoiceListBase::handleListMessage(std::uint32_t message, WParam wParam, LParam,
                                       LResult& result) {
  result = 0;
  switch (message) {
    case WM_TIMER:
      // Other timers are left to the caller.
      if (wParam != kMarqueeTimer) return false;
      marqueeTick();
      return true;
    case WM_VSCROLL: {
      const std::int32_t page = visibleRows();
      switch (loWord(wParam)) {
        case SB_LINEUP: setTopRow(top_ - 1); break;
        case SB_LINEDOWN: setTopRow(top_ + 1); break;
        case SB_PAGEUP: setTopRow(top_ - page); break;
        case SB_PAGEDOWN: setTopRow(top_ + page); break;
        case SB_THUMBTRACK:
        // The position is the signed high word of wParam; setTopRow clamps it, as it does the line
        // and page steps.
        case SB_THUMBPOSITION: setTopRow(static_cast<std::int16_t>(hiWord(wParam))); break;
        default: break;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace brevanic::forms
