/*
 * Runs a choice group as a window inside the form. Creation makes the window and then fills it
 * through setElements, which calls back elementsChanged to size the window and have the form laid
 * out again. Keys and taps arrive in handleMessage and end in choose or openPopup; choose comes
 * back through chosen, which posts the event. Outside POPUP the window is as tall as all its rows,
 * so stepCursor scrolls the form and not the list.
 */
#include "forms/choice_group.h"

#include <algorithm>

#include "forms/form_events.h"
#include "forms/form_window.h"
#include "forms/item_manager.h"
#include "forms/popup_choice.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/virtual_keys.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

// The room a POPUP group keeps at its right for the arrow.
constexpr std::int32_t kArrowRoom = 10;

// A rectangle of the group in the form's client coordinates.
Rect inForm(Hwnd form, Hwnd child, const Rect& client) {
  Point corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  mapWindowPoints(child, form, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

NativeChoiceGroup* NativeChoiceGroup::create(Hwnd formWindow, std::int32_t type,
                                             std::vector<ChoiceElement> elements,
                                             std::int32_t width, std::int32_t layout) {
  auto* group = new NativeChoiceGroup(type);
  group->layout = layout;
  group->width_ = width;
  // The window must exist before reset, because elementsChanged measures and resizes it. The first
  // height of 20 pixels lasts until then.
  if (!group->createItemWindow(kClassName, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER,
                               {0, 1000, width, 1020}, formWindow)) {
    delete group;
    return nullptr;
  }
  group->reset(std::move(elements), width, layout);
  return group;
}

void NativeChoiceGroup::reset(std::vector<ChoiceElement> elements, std::int32_t width,
                              std::int32_t layoutWord) {
  layout = layoutWord;
  width_ = width;
  // setElements keeps the old cursor row where it can, so without this a group that stood at row 3
  // would start there again. width_ must also be set before that call, since elementsChanged reads
  // it.
  cursor_ = 0;
  setElements(std::move(elements));
}

void NativeChoiceGroup::releaseResources() {
  NativeItem::releaseResources();
  stopMarquee();
  elements_.clear();
  // With both at -1, choose(cursor_) and startMarquee return early until setElements fills the
  // group again.
  selected_ = -1;
  cursor_ = -1;
}

// Fits the height to the rows. The border is the window height less the client height: three rows
// with a border of 2 pixels in all give 3 * 20 + 2 = 62. Only the size is set here; the form's
// manager then lays out from this item on, if there is one.
void NativeChoiceGroup::elementsChanged() {
  const std::int32_t rows = type_ == kChoicePopup ? 1 : static_cast<std::int32_t>(elements_.size());
  const Rect window = getWindowRect(getHwnd());
  const Rect client = getClientRect(getHwnd());
  const std::int32_t frameX = window.width() - client.width();
  const std::int32_t frameY = window.height() - client.height();
  setWindowPos(getHwnd(), kNoWindow, 0, 0, width_, rows * kRowHeight + frameY,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  (void)frameX;
  if (ItemManager* manager = formItemManager()) manager->relayoutFromItem(this);
}

// Called by choose after setSelected, so the flag read here is already the new one. The marquee is
// restarted because the cursor row may just have become the selected one; in a MULTIPLE group
// selected_ stays -1 and startMarquee returns without a timer.
void NativeChoiceGroup::chosen(std::int32_t row) {
  NativeUI_postChoiceChangedEvent(handle(), row, elements_[static_cast<std::size_t>(row)].selected);
  if (type_ != kChoicePopup) startMarquee();
}

// A false result leaves the key unhandled in handleMessage, which lets the focus go on to another
// item.
bool NativeChoiceGroup::stepCursor(bool down) {
  if (type_ == kChoicePopup || elements_.empty()) return false;
  const std::int32_t row = cursor_ + (down ? 1 : -1);
  if (row < 0 || row >= static_cast<std::int32_t>(elements_.size())) return false;
  // The form scrolls so that the row moved to stays in view.
  const Hwnd form = getParent(getHwnd());
  const Rect view = getClientRect(form);
  const Rect r = inForm(form, getHwnd(), rowRect(row));
  // Only the edge in the direction of travel is checked. With a view 200 pixels high, a row ending
  // at 215 scrolls the form by 15; going up, a row starting at -12 scrolls it by -12.
  if (!down && r.top < view.top) scrollFormBy(form, r.top - view.top);
  if (down && r.bottom > view.bottom) scrollFormBy(form, r.bottom - view.bottom);
  cursor_ = row;
  stopMarquee();
  startMarquee();
  invalidateRect(getHwnd(), nullptr, true);
  return true;
}

void NativeChoiceGroup::openPopup() {
  if (elements_.empty()) return;
  // The handle is copied first because this object may be gone when the pop-up returns; the check
  // below compares pointers without reading any member.
  const std::int32_t self = handle();
  const std::int32_t row = runPopupChoice(getParent(getHwnd()), elements_, selected_);
  // The screen may have gone while the pop-up ran (a switch, the window's end).
  if (findItem(self) != this) return;
  if (row >= 0 && row < static_cast<std::int32_t>(elements_.size())) {
    // Choosing the row already selected changes nothing here, but the event is still posted.
    setSelected(row, true);
    NativeUI_postChoiceChangedEvent(handle(), row, true);
  }
  if (isWindow(getHwnd())) setFocus(getHwnd());
}

void NativeChoiceGroup::paint() {
  PaintStruct ps;
  const Hdc dc = beginPaint(getHwnd(), ps);
  const Rect client = getClientRect(getHwnd());
  const bool focused = getFocus() == getHwnd();
  if (type_ != kChoicePopup) {
    paintRows(dc, client, focused);
  } else {
    fillRect(dc, client, getSysColorBrush(COLOR_WINDOW));
    // drawRow indexes the elements directly, so a group with no selection must skip it and stay
    // blank beside the arrow.
    if (selected_ >= 0) {
      const Rect row{client.left, client.top, client.right - kArrowRoom, client.top + kRowHeight};
      drawRow(dc, selected_, row, false);
    }
    // The arrow that tells the group opens.
    const std::int32_t middle = (client.top + client.bottom) / 2;
    // In a client area 100 wide and 20 high the points are (93, 7), (96, 10) and (93, 13), inside
    // the 10 pixels left free by the row.
    const Point arrow[3] = {{client.right - 7, middle - 3}, {client.right - 4, middle},
                            {client.right - 7, middle + 3}};
    const Hbrush brush = createSolidBrush(getSysColor(COLOR_WINDOWTEXT));
    const Hpen pen = createPen(PS_SOLID, 1, getSysColor(COLOR_WINDOWTEXT));
    const Hgdi oldBrush = selectObject(dc, brush);
    const Hgdi oldPen = selectObject(dc, pen);
    polygon(dc, arrow, 3);
    // The old objects go back first, since GDI objects must not be deleted while selected into a
    // device context.
    selectObject(dc, oldBrush);
    selectObject(dc, oldPen);
    deleteObject(brush);
    deleteObject(pen);
  }
  if (focused && type_ == kChoicePopup) drawFocusRect(dc, client);
  endPaint(getHwnd(), ps);
}

LResult NativeChoiceGroup::handleMessage(std::uint32_t message, WParam wParam, LParam lParam,
                                         bool& handled) {
  LResult result = 0;
  if (handleListMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND:
      // Painting fills the whole client area itself, so erasing first would only add flicker.
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_SETFOCUS:
      if (type_ != kChoicePopup) startMarquee();
      invalidateRect(getHwnd(), nullptr, true);
      // Leaving by break reports the message as unhandled, so focus changes are still passed on
      // after the work here.
      break;
    case WM_KILLFOCUS:
      stopMarquee();
      invalidateRect(getHwnd(), nullptr, true);
      break;
    case WM_KEYDOWN:
      if ((wParam == VK_UP || wParam == VK_DOWN) && stepCursor(wParam == VK_DOWN)) return 0;
      break;
    case WM_CHAR:
      if (wParam != 13) break;
      if (type_ == kChoicePopup)
        openPopup();
      else
        choose(cursor_);
      return 0;
    case WM_LBUTTONDOWN: {
      const bool hadFocus = takeFocusOnTap();
      if (type_ == kChoicePopup) {
        if (hadFocus) openPopup();
        return 0;
      }
      const std::int32_t row = rowAt(yFromLParam(lParam));
      if (row >= 0) {
        // The cursor moves before choose, so that startMarquee, reached through chosen, finds it
        // on the selected row.
        cursor_ = row;
        choose(row);
      }
      return 0;
    }
    default:
      break;
  }
  handled = false;
  return 0;
}

}  // namespace brevanic::forms
