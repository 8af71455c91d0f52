#include "forms/ticker.h"

#include <algorithm>

#include "forms/form_messages.h"
#include "window/device_context.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/gdi_text.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/timers.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

NativeTicker* NativeTicker::create(Hwnd formWindow, std::u16string_view text) {
  auto* ticker = new NativeTicker;
  ticker->layout = kLayoutNoMargins;
  const Rect client = getClientRect(formWindow);
  if (!ticker->createItemWindow(kClassName, WS_CHILD | WS_VISIBLE,
                                {client.left, client.top, client.right, client.top + kTickerHeight},
                                formWindow)) {
    delete ticker;
    return nullptr;
  }
  ticker->client_ = getClientRect(ticker->getHwnd());
  ticker->setText(text);
  return ticker;
}

void NativeTicker::setText(std::u16string_view text) {
  text_ = text;
  std::replace(text_.begin(), text_.end(), u'\n', u' ');
  offset_ = client_.width();
  setTimer(getHwnd(), kTickerTimer, kTickerPeriodMs);
  invalidateRect(getHwnd(), nullptr, true);
}

void NativeTicker::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (!shown) {
    const Rect r = getWindowRect(getHwnd());
    Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    mapWindowPoints(kNoWindow, getParent(getHwnd()), corners, 2);
    saved_ = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    setWindowPos(getHwnd(), kNoWindow, 0, 0, saved_.width(), 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  } else {
    setWindowPos(getHwnd(), kNoWindow, saved_.left, saved_.top, saved_.width(), saved_.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    invalidateRect(getHwnd(), nullptr, true);
  }
}

std::int32_t NativeTicker::textWidth() const {
  const Hdc dc = getDC(kNoWindow);
  Size size{};
  getTextExtentPoint32(dc, text_.c_str(), static_cast<std::int32_t>(text_.size()), size);
  releaseDC(kNoWindow, dc);
  return size.cx;
}

void NativeTicker::step() {
  offset_ -= kTickerStep;
  if (offset_ < 0 && -offset_ > textWidth()) offset_ = client_.width();
  invalidateRect(getHwnd(), nullptr, true);
}

void NativeTicker::paint() {
  PaintStruct ps;
  const Hdc dc = beginPaint(getHwnd(), ps);
  const Rect client = getClientRect(getHwnd());
  fillRect(dc, client, getSysColorBrush(COLOR_WINDOW));
  setBkMode(dc, TRANSPARENT);
  setTextColor(dc, getSysColor(COLOR_WINDOWTEXT));
  extTextOut(dc, client.left + offset_, client.top, ETO_CLIPPED, &client, text_.c_str(),
             static_cast<std::int32_t>(text_.size()));
  endPaint(getHwnd(), ps);
}

LResult NativeTicker::handleMessage(std::uint32_t message, WParam wParam, LParam, bool& handled) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_TIMER:
      if (wParam != kTickerTimer) break;
      step();
      return 0;
    case WM_DESTROY:
      killTimer(getHwnd(), kTickerTimer);
      break;
    default:
      break;
  }
  handled = false;
  return 0;
}

}  // namespace brevanic::forms
