/*
 * Makes and resizes a child window that only fills itself with the background colour and leaves
 * all other messages unhandled.
 */
#include "forms/spacer.h"

#include "window/device_context.h"
#include "window/gdi_drawing.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/window_position.h"

namespace brevanic::forms {

using namespace window;

NativeSpacer* NativeSpacer::create(Hwnd formWindow, std::int32_t width, std::int32_t height,
                                   std::int32_t layout) {
  auto* spacer = new NativeSpacer;
  spacer->layout = layout;
  // The rectangle holds edges, not sizes: a 40 by 10 spacer gets right 40 and bottom 1010.
  if (!spacer->createItemWindow(kClassName, WS_CHILD | WS_VISIBLE,
                                {0, 1000, width, 1000 + height}, formWindow)) {
    delete spacer;
    return nullptr;
  }
  return spacer;
}

void NativeSpacer::resizeTo(std::int32_t width, std::int32_t height) {
  // SWP_NOMOVE makes the two zeros meaningless, so the spacer keeps its position.
  setWindowPos(getHwnd(), kNoWindow, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

LResult NativeSpacer::handleMessage(std::uint32_t message, WParam, LParam, bool& handled) {
  if (message == WM_PAINT) {
    PaintStruct ps;
    // beginPaint also validates the window; without it WM_PAINT would keep coming.
    const Hdc dc = beginPaint(getHwnd(), ps);
    fillRect(dc, getClientRect(getHwnd()), getSysColorBrush(COLOR_WINDOW));
    endPaint(getHwnd(), ps);
    return 0;
  }
  handled = false;
  return 0;
}

}  // namespace brevanic::forms
