/*
 * Shows a copy of an image in a child window cut to its size, with an optional button frame.
 * Creation, reuse and a change of image all go through setImage, which replaces the copy and then
 * has resize fit the window to it; paint draws from the copy. The appearance must be set before
 * that, since both the size and the drawing depend on it.
 */
#include "forms/image_item.h"

#include "forms/string_item.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/window_position.h"

namespace brevanic::forms {

using namespace window;

NativeImageItem* NativeImageItem::create(Hwnd formWindow, const graphics::ImageSurface* image,
                                         std::int32_t appearance, std::int32_t layout) {
  auto* item = new NativeImageItem;
  item->appearance_ = appearance;
  item->layout = layout;
  if (!item->createItemWindow(kClassName, WS_CHILD | WS_VISIBLE | WS_TABSTOP, {0, 1000, 0, 1000},
                              formWindow)) {
    delete item;
    return nullptr;
  }
  // Comes after the window exists, because resize works on its handle; until then the window has
  // no area.
  item->setImage(image);
  return item;
}

void NativeImageItem::setImage(const graphics::ImageSurface* image) {
  copy_ = SurfaceCopy(image);
  resize();
}

void NativeImageItem::reset(const graphics::ImageSurface* image, std::int32_t appearance,
                            std::int32_t layoutWord) {
  appearance_ = appearance;
  layout = layoutWord;
  setImage(image);
}

// A 20 x 16 image gives a window of 20 x 16, or 26 x 22 as a button. Items below are not moved
// here; that is the item manager's layout.
void NativeImageItem::resize() {
  std::int32_t width = imageWidth();
  std::int32_t height = imageHeight();
  if (appearance_ == kAppearanceButton) {
    width += 6;
    height += 6;
  }
  setWindowPos(getHwnd(), kNoWindow, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  // Needed when the new image has the old one's size, as setWindowPos alone would then cause no
  // repaint.
  invalidateRect(getHwnd(), nullptr, true);
}

void NativeImageItem::paint() {
  PaintStruct ps;
  const Hdc dc = beginPaint(getHwnd(), ps);
  Rect client = getClientRect(getHwnd());
  fillRect(dc, client, getSysColorBrush(COLOR_WINDOW));
  if (appearance_ == kAppearanceButton) {
    drawFrameControl(dc, client, DFC_BUTTON, DFCS_BUTTONPUSH);
    client = {client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
  }
  drawSurface(dc, copy_.get(), client.left, client.top);
  // Asks for the client area again, since client was shrunk for a button and the focus rectangle
  // goes around the frame.
  if (getFocus() == getHwnd()) drawFocusRect(dc, getClientRect(getHwnd()));
  endPaint(getHwnd(), ps);
}

LResult NativeImageItem::handleMessage(std::uint32_t message, WParam, LParam, bool& handled) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      invalidateRect(getHwnd(), nullptr, true);
      // The focus change is used for repainting and still passed on.
      handled = false;
      return 0;
    default:
      handled = false;
      return 0;
  }
}

}  // namespace brevanic::forms
