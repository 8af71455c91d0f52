/*
 * Draws a progress bar or a small state picture as a child window of the form, and turns keys and
 * taps into new values. The program's changes (reset, setMaximum, setValue) and the user's
 * (handleMessage to userValue) meet in the same fields, and each change that shows ends by
 * invalidating the window, so that paint draws from those fields alone. User changes are also
 * posted as events; the program's are not. The animation timer belongs to the continuous running
 * state and is stopped when setValue or setMaximum leaves it.
 */
#include "forms/gauge.h"

#include <algorithm>
#include <string>

#include "forms/form_events.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/gdi_text.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/timers.h"
#include "window/virtual_keys.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

constexpr std::uintptr_t kAnimationTimer = 1;
constexpr std::uint32_t kRunningPeriodMs = 200;
// The wait before the first frame change when reset starts a running gauge; the first tick then
// sets the timer again with the shorter period above.
constexpr std::uint32_t kFirstPeriodMs = 250;

// Fills with a system colour.
void fill(Hdc dc, const Rect& r, std::int32_t colourIndex) {
  fillRect(dc, r, getSysColorBrush(colourIndex));
}

void oval(Hdc dc, const Rect& r) {
  const Hbrush brush = createSolidBrush(getSysColor(COLOR_3DDKSHADOW));
  const Hpen pen = createPen(PS_SOLID, 1, getSysColor(COLOR_3DDKSHADOW));
  const Hgdi oldBrush = selectObject(dc, brush);
  const Hgdi oldPen = selectObject(dc, pen);
  ellipse(dc, r.left, r.top, r.right, r.bottom);
  // The old objects go back into the device context first: GDI must not be asked to delete a brush
  // or pen that is still selected.
  selectObject(dc, oldBrush);
  selectObject(dc, oldPen);
  deleteObject(brush);
  deleteObject(pen);
}

// Draws one arrow head of the bar; polygon joins the third point back to the first by itself.
void triangle(Hdc dc, const Point (&points)[3]) {
  const Hbrush brush = createSolidBrush(getSysColor(COLOR_WINDOWTEXT));
  const Hpen pen = createPen(PS_SOLID, 1, getSysColor(COLOR_WINDOWTEXT));
  const Hgdi oldBrush = selectObject(dc, brush);
  const Hgdi oldPen = selectObject(dc, pen);
  polygon(dc, points, 3);
  selectObject(dc, oldBrush);
  selectObject(dc, oldPen);
  deleteObject(brush);
  deleteObject(pen);
}

}  // namespace

NativeGauge* NativeGauge::create(Hwnd formWindow, bool interactive, std::int32_t maximum,
                                 std::int32_t value, std::int32_t layout) {
  auto* gauge = new NativeGauge;
  if (!gauge->createItemWindow(kClassName, WS_CHILD | WS_VISIBLE | WS_TABSTOP, {0, 1000, 1, 1001},
                               formWindow)) {
    delete gauge;
    return nullptr;
  }
  // The window is one pixel large until here; reset gives it its size, and the item manager moves
  // it to its place when it is appended.
  gauge->reset(interactive, maximum, value, layout);
  return gauge;
}

void NativeGauge::reset(bool interactive, std::int32_t maximum, std::int32_t value,
                        std::int32_t layoutWord) {
  // A window from the pool keeps its timers while hidden, so one left from its former use is
  // stopped before the new values apply.
  killTimer(getHwnd(), kAnimationTimer);
  interactive_ = interactive;
  maximum_ = maximum;
  layout = layoutWord;
  value_ = value;
  position_ = value;
  frame_ = 0;
  resize();
  if (maximum_ == kGaugeIndefinite && value_ == kGaugeContinuousRunning)
    setTimer(getHwnd(), kAnimationTimer, kFirstPeriodMs);
  invalidateRect(getHwnd(), nullptr, true);
}

// Sets the size only; the position is the item manager's. A form 240 pixels wide gives a bar of
// 240 * 2 / 3 = 160 pixels.
void NativeGauge::resize() {
  const Rect parent = getClientRect(getParent(getHwnd()));
  const bool indefinite = maximum_ == kGaugeIndefinite;
  setWindowPos(getHwnd(), kNoWindow, 0, 0, indefinite ? 32 : parent.width() * 2 / 3,
               indefinite ? 32 : 16, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void NativeGauge::setMaximum(std::int32_t maximum) {
  if (maximum == maximum_) return;
  // Worked out before maximum_ is overwritten, since the running state depends on both the old
  // maximum and the value.
  const bool wasRunning = maximum_ == kGaugeIndefinite && value_ == kGaugeContinuousRunning;
  maximum_ = maximum;
  if (wasRunning) killTimer(getHwnd(), kAnimationTimer);
  resize();
  invalidateRect(getHwnd(), nullptr, true);
}

// With a real maximum the value is held within 0 and that maximum; for an indefinite gauge it is
// one of the four states. No event is posted for either.
void NativeGauge::setValue(std::int32_t value) {
  if (maximum_ != kGaugeIndefinite) {
    value_ = std::clamp(value, 0, maximum_);
    position_ = value_;
    invalidateRect(getHwnd(), nullptr, true);
    return;
  }
  if (value == value_) {
    // The updating state moves on by being set again; setting another state again changes nothing
    // and leaves a running timer alone.
    if (value == kGaugeIncrementalUpdating) nextFrame();
    return;
  }
  if (value_ == kGaugeContinuousRunning) killTimer(getHwnd(), kAnimationTimer);
  value_ = value;
  frame_ = 0;
  if (value_ == kGaugeContinuousRunning) setTimer(getHwnd(), kAnimationTimer, kRunningPeriodMs);
  invalidateRect(getHwnd(), nullptr, true);
}

void NativeGauge::nextFrame() {
  // Eight is even, so the alternation of odd and even frames in paint continues over the wrap from
  // 7 to 0.
  frame_ = (frame_ + 1) % 8;
  invalidateRect(getHwnd(), nullptr, true);
}

void NativeGauge::fireStateChanged() {
  if (interactive_) NativeUI_postGaugeChangedEvent(handle(), value_);
}

void NativeGauge::userValue(std::int32_t value) {
  // Set before the report, because fireStateChanged sends value_. The comparison is with
  // position_, still the old value: going from 3 to 4 reports 4, while a tap that gives 3 again
  // reports nothing.
  value_ = value;
  if (value != position_) fireStateChanged();
  position_ = value;
  invalidateRect(getHwnd(), nullptr, true);
}

void NativeGauge::paint() {
  PaintStruct ps;
  const Hdc dc = beginPaint(getHwnd(), ps);
  const Rect client = getClientRect(getHwnd());
  const bool focused = getFocus() == getHwnd();
  fill(dc, client, COLOR_WINDOW);
  if (maximum_ == kGaugeIndefinite) {
    const bool odd = (frame_ & 1) != 0;
    switch (value_) {
      case kGaugeContinuousIdle: frameRect(dc, client, getSysColorBrush(COLOR_3DDKSHADOW)); break;
      case kGaugeIncrementalIdle: fill(dc, client, COLOR_3DDKSHADOW); break;
      // Both moving states come here: frame 0 is filled, frame 1 an ellipse on the window colour,
      // and so on by turns.
      default:
        if (odd)
          oval(dc, client);
        else
          fill(dc, client, COLOR_3DDKSHADOW);
        break;
    }
  } else {
    frameRect(dc, client, getSysColorBrush(COLOR_WINDOWTEXT));
    const Rect inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    // Multiplied before dividing, so the fraction is not lost: a bar 160 wide has 158 inside its
    // frame, and 3 of 10 fills 158 * 3 / 10 = 47 pixels. A maximum of 0 fills nothing and avoids
    // the division.
    const std::int32_t filled = maximum_ > 0 ? inner.width() * position_ / maximum_ : 0;
    fill(dc, {inner.left, inner.top, inner.left + filled, inner.bottom}, COLOR_HIGHLIGHT);
    if (interactive_) {
      LogFont bold;
      bold.weight = FW_BOLD;
      const Hfont font = createFontIndirect(bold);
      const Hgdi old = selectObject(dc, font);
      const std::string text = std::to_string(position_) + "/" + std::to_string(maximum_);
      // Digits and a slash are ASCII, so copying char by char gives correct UTF-16.
      const std::u16string shown(text.begin(), text.end());
      setBkMode(dc, TRANSPARENT);
      setTextColor(dc, getSysColor(COLOR_WINDOWTEXT));
      Rect r = client;
      drawText(dc, shown.c_str(), static_cast<std::int32_t>(shown.size()), r,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      selectObject(dc, old);
      deleteObject(font);
      // The arrows mirror each other, their tips three pixels in from the edges: at 160 by 16 they
      // are at x = 3 and x = 156, with y = 8.
      if (focused) {
        const std::int32_t middle = (client.top + client.bottom) / 2;
        if (position_ > 0)
          triangle(dc, {{client.left + 6, middle - 3}, {client.left + 3, middle}, {client.left + 6, middle + 3}});
        if (position_ < maximum_)
          triangle(dc, {{client.right - 7, middle - 3}, {client.right - 4, middle}, {client.right - 7, middle + 3}});
      }
    }
  }
  // drawFocusRect inverts pixels, so it comes last, over a freshly filled client area; drawn twice
  // it would vanish.
  if (focused) drawFocusRect(dc, client);
  endPaint(getHwnd(), ps);
}

// Cases that return keep the message for the gauge; those that break reach the end, where handled
// becomes false and the message is passed on.
LResult NativeGauge::handleMessage(std::uint32_t message, WParam wParam, LParam lParam,
                                   bool& handled) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background as erased; paint fills the whole client area itself, which spares a
      // flicker.
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_TIMER:
      if (wParam != kAnimationTimer) break;
      // killTimer does not remove a tick already in the queue, so one that arrives after setValue
      // has left the running state must not start the timer again.
      if (value_ == kGaugeContinuousRunning) {
        setTimer(getHwnd(), kAnimationTimer, kRunningPeriodMs);
        nextFrame();
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      invalidateRect(getHwnd(), nullptr, true);
      break;
    case WM_KEYDOWN: {
      if (!interactive_ || (wParam != VK_LEFT && wParam != VK_RIGHT)) break;
      const auto repeat = static_cast<std::int32_t>(loWord(static_cast<std::uintptr_t>(lParam)));
      // One message can stand for several presses: at 8 of 10, Right with a repeat count of 5
      // gives min(13, 10) = 10. At either end the key is still taken, but nothing is reported.
      const std::int32_t steps = std::max(repeat, 1);
      if (wParam == VK_LEFT && value_ >= 1)
        userValue(std::max(value_ - steps, 0));
      else if (wParam == VK_RIGHT && value_ < maximum_)
        userValue(std::min(value_ + steps, maximum_));
      return 0;
    }
    case WM_LBUTTONDOWN: {
      takeFocusOnTap();
      const Rect client = getClientRect(getHwnd());
      const std::int32_t x = xFromLParam(lParam);
      if (interactive_ && maximum_ > 0 && x >= client.left && x < client.right && client.width() > 0)
        userValue(maximum_ * (x - client.left) / client.width());
      return 0;
    }
    default:
      break;
  }
  handled = false;
  return 0;
}

}  // namespace brevanic::forms
