/*
 * Shows a picture painted elsewhere and turns window messages into posted events. paintFrom copies
 * the class side's pixels into picture_ and invalidates; a later WM_PAINT draws that copy. Focus
 * arrival and the arrow keys post traversals, whose answer comes back through traversed, which
 * reads entering_ and previousFocus_ as focusArrived left them. keyDown leaves its code in
 * keyPressed_ for keyUp.
 */
#include "forms/custom_item.h"

#include <algorithm>
#include <cstring>

#include "forms/form_events.h"
#include "forms/form_window.h"
#include "forms/item_manager.h"
#include "keys/key_tables.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/system_metrics.h"
#include "window/timers.h"
#include "window/virtual_keys.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

// A code rejected here makes keyDown and keyUp return false, so the message goes on to default
// processing.
bool ignoredKey(std::int32_t code) { return code == 0 || code == -6 || code == -7; }

}  // namespace

NativeCustomItem* NativeCustomItem::create(Hwnd formWindow, std::int32_t width,
                                           std::int32_t height, std::int32_t layout) {
  auto* item = new NativeCustomItem;
  item->layout = layout;
  if (!item->createItemWindow(kClassName, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                              {0, 1000, width, 1000 + height}, formWindow)) {
    delete item;
    return nullptr;
  }
  return item;
}

NativeCustomItem::~NativeCustomItem() { graphics::deleteBitmap(picture_); }

void NativeCustomItem::reset(std::int32_t width, std::int32_t height, std::int32_t layoutWord) {
  layout = layoutWord;
  graphics::deleteBitmap(picture_);
  // Emptied because paint tests picture_.bitmap and the destructor would otherwise delete the same
  // bitmap again.
  picture_ = {};
  entering_ = false;
  previousFocus_ = kNoWindow;
  penDown_ = false;
  // A leftover code would let a stray key-up post a release for a key this item never saw pressed.
  keyPressed_ = 0;
  setWindowPos(getHwnd(), kNoWindow, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  invalidateRect(getHwnd(), nullptr, true);
}

std::int32_t NativeCustomItem::contentWidth() const { return getClientRect(getHwnd()).width(); }
std::int32_t NativeCustomItem::contentHeight() const { return getClientRect(getHwnd()).height(); }

void NativeCustomItem::paintFrom(const graphics::ImageSurface& image, std::int32_t x,
                                 std::int32_t y, std::int32_t width, std::int32_t height) {
  if (image.bitmap == nullptr) return;
  // The copy has the image's own size, so one set of clipped bounds fits both surfaces.
  if (picture_.bitmap == nullptr || picture_.width != image.width || picture_.height != image.height) {
    graphics::deleteBitmap(picture_);
    picture_ = {};
    if (!graphics::createBitmap(picture_, image.width, image.height)) return;
  }
  // Clips the region to the image: x = -5 and width = 20 on an image 100 wide give left 0 and
  // right 15, so 15 pixels of two bytes each are copied per row. A region beside the image gives
  // right below left, which the max with 0 turns into zero bytes instead of a huge unsigned size.
  const std::int32_t left = std::max(x, 0);
  const std::int32_t top = std::max(y, 0);
  const std::int32_t right = std::min<std::int32_t>(x + width, image.width);
  const std::int32_t bottom = std::min<std::int32_t>(y + height, image.height);
  for (std::int32_t row = top; row < bottom; ++row)
    std::memcpy(graphics::surfaceRow(picture_, row) + left, graphics::surfaceRow(image, row) + left,
                static_cast<std::size_t>(std::max(right - left, 0)) * 2);
  const Rect region{left, top, right, bottom};
  invalidateRect(getHwnd(), &region, false);
}

void NativeCustomItem::postTraversal(std::int32_t direction) {
  NativeUI_postCustomItemTraverseEvent(handle(), direction, getScreenWidth(), getScreenHeight(), 0,
                                       0, contentWidth(), contentHeight());
}

// Finds the side the focus came from by asking for this item's neighbours in tab order. If one
// window is both neighbours, as with only two tab stops, the first test wins and the direction is
// down.
void NativeCustomItem::focusArrived(Hwnd previous) {
  previousFocus_ = previous;
  entering_ = true;
  const Hwnd form = getParent(getHwnd());
  std::int32_t direction = kTraverseNone;
  if (previous != kNoWindow && previous == getNextDlgTabItem(form, getHwnd(), true))
    direction = kTraverseDown;
  else if (previous != kNoWindow && previous == getNextDlgTabItem(form, getHwnd(), false))
    direction = kTraverseUp;
  postTraversal(direction);
}

void NativeCustomItem::traversed(bool result, std::int32_t direction) {
  if (result) return;
  if (entering_) {
    entering_ = false;
    return;
  }
  // Answers arrive after a trip through the event queue, so the focus may have moved meanwhile;
  // acting then would pull it away from where the user went.
  if (getFocus() != getHwnd()) return;
  if (direction != kTraverseNone) {
    traverseItems(this, direction == kTraverseRight || direction == kTraverseDown);
    return;
  }
  const Hwnd form = getParent(getHwnd());
  // The remembered window may have been destroyed since, hence the isWindow test.
  if (previousFocus_ != form && previousFocus_ != getHwnd() && isWindow(previousFocus_)) {
    setFocus(previousFocus_);
    scrollIntoView(form, previousFocus_);
  }
}

void NativeCustomItem::resizeTo(std::int32_t width, std::int32_t height) {
  // Posted before the window changes, so the traversal carries the old content size.
  postTraversal(kTraverseNone);
  const Hwnd form = getParent(getHwnd());
  const Rect client = getClientRect(form);
  // A form client area of 240 by 300 with a scroll bar 13 wide gives the limits 240 - 13 - 6 = 221
  // and 300 * 2 / 3 = 200. A requested size below 1 takes the limit, so 0 by 250 becomes 221 by
  // 200.
  const std::int32_t maxWidth = client.width() - getSystemMetrics(SM_CXVSCROLL) - 6;
  const std::int32_t maxHeight = client.height() * 2 / 3;
  width = width < 1 ? maxWidth : std::min(width, maxWidth);
  height = height < 1 ? maxHeight : std::min(height, maxHeight);
  setWindowPos(getHwnd(), kNoWindow, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  invalidateRect(getHwnd(), nullptr, true);
}

bool NativeCustomItem::keyDown(std::uint32_t vk, LParam lParam) {
  switch (vk) {
    case VK_LEFT: postTraversal(kTraverseLeft); return true;
    case VK_UP: postTraversal(kTraverseUp); return true;
    case VK_RIGHT: postTraversal(kTraverseRight); return true;
    case VK_DOWN: postTraversal(kTraverseDown); return true;
    default: break;
  }
  const auto flags = static_cast<std::uint32_t>(lParam);
  const std::int32_t code = keys::OPL_midp_virtualKeyToKeyCode(vk, flags);
  if (ignoredKey(code)) return false;
  keyPressed_ = code;
  NativeUI_postCustomItemKeyEvent(handle(), code, (flags & kKeyPreviouslyDown) != 0 ? kRepeated : kPressed);
  return true;
}

bool NativeCustomItem::keyUp(std::uint32_t vk, LParam lParam) {
  if (vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN) return true;
  // A zero keyPressed_ means no press was reported here, for example when the key went down in
  // another window. Otherwise the code stored at the press is sent, so the two events match.
  if (keyPressed_ == 0 || ignoredKey(keys::OPL_midp_virtualKeyToKeyCode(vk, static_cast<std::uint32_t>(lParam))))
    return false;
  NativeUI_postCustomItemKeyEvent(handle(), keyPressed_, kReleased);
  keyPressed_ = 0;
  return true;
}

void NativeCustomItem::paint() {
  PaintStruct ps;
  const Hdc dc = beginPaint(getHwnd(), ps);
  const Rect client = getClientRect(getHwnd());
  if (picture_.bitmap != nullptr) {
    const Hbitmap bitmap = createBitmapOverSurface(&picture_);
    const Hdc memory = createCompatibleDC(dc);
    const Hgdi old = selectObject(memory, bitmap);
    bitBlt(dc, 0, 0, std::min<std::int32_t>(client.width(), picture_.width),
           std::min<std::int32_t>(client.height(), picture_.height), memory, 0, 0, SRCCOPY);
    // GDI cannot delete a bitmap that is still selected into a device context, so the old one goes
    // back first.
    selectObject(memory, old);
    deleteDC(memory);
    deleteObject(bitmap);
  } else {
    fillRect(dc, client, getSysColorBrush(COLOR_WINDOW));
  }
  if (getFocus() == getHwnd()) drawFocusRect(dc, client);
  endPaint(getHwnd(), ps);
}

// Cases that break out of the switch end with handled set to false, so default processing follows;
// the focus messages do so after their own work. Nothing here sets handled to true, so the caller
// must pass it in that way.
LResult NativeCustomItem::handleMessage(std::uint32_t message, WParam wParam, LParam lParam,
                                        bool& handled) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_SETFOCUS:
      focusArrived(toHwnd(wParam));
      invalidateRect(getHwnd(), nullptr, false);
      break;
    case WM_KILLFOCUS:
      if (hasCurrentScreen()) NativeUI_postCustomItemTraverseOutEvent(handle());
      invalidateRect(getHwnd(), nullptr, false);
      break;
    case WM_KEYDOWN:
      if (keyDown(static_cast<std::uint32_t>(wParam), lParam)) return 0;
      break;
    case WM_KEYUP:
      if (keyUp(static_cast<std::uint32_t>(wParam), lParam)) return 0;
      break;
    case WM_LBUTTONDOWN:
      takeFocusOnTap();
      penDown_ = true;
      NativeUI_postCustomItemPointerEvent(handle(), xFromLParam(lParam), yFromLParam(lParam), kPressed);
      return 0;
    case WM_MOUSEMOVE: {
      if (!penDown_) return 0;
      const std::uint32_t now = getTickCount();
      // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x20 is 48,
      // above 40, so the drag is posted.
      if (now - lastDragTick_ > kDragIntervalMs) {
        lastDragTick_ = now;
        NativeUI_postCustomItemPointerEvent(handle(), xFromLParam(lParam), yFromLParam(lParam), kDragged);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      penDown_ = false;
      NativeUI_postCustomItemPointerEvent(handle(), xFromLParam(lParam), yFromLParam(lParam), kReleased);
      return 0;
    default:
      break;
  }
  handled = false;
  return 0;
}

}  // namespace brevanic::forms
