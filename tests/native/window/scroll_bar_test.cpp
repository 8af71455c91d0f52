// Scroll bars: the range decides whether a window has its bar (and the client area shrinks
// by it), the position is clamped, scrolling moves child windows, presses on the bar's
// parts send their WM_VSCROLL codes, and a form-like window with its bar against a golden.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "golden_screen.h"
#include "screen_pixels.h"
#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/input.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/scroll_bar.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/system_metrics.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"
#include "support/event_log.h"

namespace brevanic::window {
namespace {

using testing::pumpPaint;

void registerScrollPlain() {
  WindowClass c;
  c.name = "TestScrollPlain";
  c.proc = defWindowProc;
  c.background = brushFromColourIndex(COLOR_WINDOW);
  registerClass(c);
}

ScrollInfo range(std::int32_t min, std::int32_t max, std::uint32_t page, std::int32_t pos) {
  ScrollInfo info;
  info.mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.min = min;
  info.max = max;
  info.page = page;
  info.pos = pos;
  return info;
}

TEST(ScrollBarTest, TheRangeDecidesTheBarAndClampsThePosition) {
  registerScrollPlain();
  const Hwnd w = createWindowEx(0, "TestScrollPlain", u"", WS_VISIBLE, 0, 0, 200, 200, kNoWindow, 0);
  const std::int32_t bar = getSystemMetrics(SM_CXVSCROLL);
  struct Case {
    std::int32_t min, max;
    std::uint32_t page;
    std::int32_t pos;
    bool shown;
    std::int32_t expectPos;
  };
  const Case cases[] = {
      {0, 0, 0, 0, false, 0},          // nothing to scroll
      {-5, 305, 200, 0, true, 0},      // a form's content taller than its page
      {0, 100, 101, 0, false, 0},      // the page holds all of it
      {0, 100, 100, 50, true, 1},      // one position left to scroll to
      {-20, 100, 50, -30, true, -20},  // clamped to the minimum
      {-20, 100, 50, 500, true, 51},   // clamped to the last position a page fits
      {0, 40, 0, 40, true, 40},        // no page: every position up to the maximum
  };
  for (const Case& c : cases) {
    const std::int32_t pos = setScrollInfo(w, SB_VERT, range(c.min, c.max, c.page, c.pos), true);
    EXPECT_EQ(pos, c.expectPos) << c.min << ".." << c.max << " page " << c.page;
    EXPECT_EQ((getWindowLong(w, GWL_STYLE) & WS_VSCROLL) != 0, c.shown) << c.min << ".." << c.max;
    EXPECT_EQ(getClientRect(w).width(), c.shown ? 200 - bar : 200);
    ScrollInfo back;
    ASSERT_TRUE(getScrollInfo(w, SB_VERT, back));
    EXPECT_EQ(back.pos, c.expectPos);
    EXPECT_EQ(back.trackPos, c.expectPos);
  }
  ScrollInfo horizontal;
  EXPECT_FALSE(getScrollInfo(w, SB_HORZ, horizontal));
  destroyWindow(w);
  pumpPaint();
}

TEST(ScrollBarTest, ScrollingMovesTheChildWindows) {
  registerScrollPlain();
  const Hwnd parent =
      createWindowEx(0, "TestScrollPlain", u"", WS_VISIBLE, 0, 20, 200, 200, kNoWindow, 0);
  const Hwnd a = createWindowEx(0, "TestScrollPlain", u"", WS_CHILD | WS_VISIBLE, 3, 5, 100, 40, parent, 0);
  const Hwnd b = createWindowEx(0, "TestScrollPlain", u"", WS_CHILD | WS_VISIBLE, 3, 50, 100, 40, parent, 0);
  EXPECT_EQ(scrollWindowEx(parent, 0, -30, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE), 1);
  EXPECT_EQ(getWindowRect(a), (Rect{3, -5, 103, 35}));
  EXPECT_EQ(getWindowRect(b), (Rect{3, 40, 103, 80}));
  Point p{0, 0};
  mapWindowPoints(a, parent, &p, 1);
  EXPECT_EQ(p, (Point{3, -25}));  // scrolled up: above the client area's top
  EXPECT_EQ(windowFromPoint({10, 45}), b);
  // Without the flag only the content is painted again.
  scrollWindowEx(parent, 0, 10, SW_INVALIDATE);
  EXPECT_EQ(getWindowRect(b), (Rect{3, 40, 103, 80}));
  EXPECT_EQ(scrollWindowEx(kNoWindow, 0, 1, SW_SCROLLCHILDREN), 0);
  destroyWindow(parent);
  pumpPaint();
}

// Records the WM_VSCROLL codes a window gets, "code" or "code:position" for the thumb.
brevanic::testing::EventLog scrollCodes;
LResult scrollRecordingProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  if (m == WM_VSCROLL) {
    const std::uint32_t code = loWord(wp);
    std::string entry = std::to_string(code);
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
      entry += ":" + std::to_string(static_cast<std::int16_t>(hiWord(wp)));
    scrollCodes.add(entry);
    return 0;
  }
  if (m == WM_DESTROY) postQuitMessage(0);
  return defWindowProc(w, m, wp, lp);
}

TEST(ScrollBarTest, PressesOnTheBarSendTheirCodes) {
  WindowClass c;
  c.name = "TestScrollRecording";
  c.proc = scrollRecordingProc;
  registerClass(c);
  std::atomic<Hwnd> window{kNoWindow};
  std::thread ui([&] {
    const Hwnd w = createWindowEx(0, "TestScrollRecording", u"", WS_VISIBLE, 0, 0, 120, 200, kNoWindow, 0);
    setScrollInfo(w, SB_VERT, range(0, 399, 100, 0), true);
    window = w;
    Message m;
    while (getMessage(m)) dispatchMessage(m);
  });
  while (window.load() == kNoWindow) std::this_thread::yield();
  const std::int32_t x = 120 - getSystemMetrics(SM_CXVSCROLL) / 2;
  const std::int32_t arrow = getSystemMetrics(SM_CXVSCROLL);
  auto tap = [&](std::int32_t y) {
    injectPointer(PointerAction::down, {x, y});
    injectPointer(PointerAction::up, {x, y});
  };
  tap(arrow / 2);
  EXPECT_EQ(scrollCodes.take(2), (std::vector<std::string>{"0", "8"}));
  tap(200 - arrow / 2);
  EXPECT_EQ(scrollCodes.take(2), (std::vector<std::string>{"1", "8"}));
  tap(150);  // the track below the thumb, which sits at the top
  EXPECT_EQ(scrollCodes.take(2), (std::vector<std::string>{"3", "8"}));

  // The thumb: 100 of 400 lines on the track between the arrows; dragging it by a half of
  // the track's free length reaches the middle of the positions 0..300.
  const ScrollBarParts parts = scrollBarParts({120 - arrow, 0, 120, 200}, 0, 399, 100, 0);
  const std::int32_t travel = parts.track.height() - parts.thumb.height();
  const std::int32_t grab = parts.thumb.top + 5;
  injectPointer(PointerAction::down, {x, grab});
  injectPointer(PointerAction::move, {x, grab + travel / 2});
  injectPointer(PointerAction::move, {x, grab + travel + 40});  // past the end: the last position
  injectPointer(PointerAction::up, {x, grab + travel + 40});
  const std::int32_t middle = (travel / 2 * 300 + travel / 2) / travel;
  EXPECT_EQ(scrollCodes.take(4), (std::vector<std::string>{"5:" + std::to_string(middle), "5:300",
                                                      "4:300", "8"}));
  // The window never moved its position: a tap below the thumb still pages down.
  tap(150);
  EXPECT_EQ(scrollCodes.take(2), (std::vector<std::string>{"3", "8"}));

  postMessage(window, WM_CLOSE, 0, 0);
  ui.join();
}

// A form-like screen: a window with a border and rows of child windows, scrolled by 40
// pixels, with its bar showing where the view is.
LResult rowProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  if (m != WM_PAINT) return defWindowProc(w, m, wp, lp);
  PaintStruct ps;
  const Hdc dc = beginPaint(w, ps);
  const Hbrush brush = createSolidBrush(static_cast<ColorRef>(getWindowLong(w, GWL_USERDATA)));
  fillRect(dc, getClientRect(w), brush);
  deleteObject(brush);
  endPaint(w, ps);
  return 0;
}

TEST(ScrollBarTest, AScrolledFormMatchesItsGolden) {
  registerScrollPlain();
  WindowClass c;
  c.name = "TestScrollRow";
  c.proc = rowProc;
  registerClass(c);
  const Hwnd form =
      createWindowEx(0, "TestScrollPlain", u"", WS_VISIBLE | WS_BORDER, 0, 26, 240, 268, kNoWindow, 0);
  const ColorRef colours[] = {rgb(200, 60, 60), rgb(60, 160, 60), rgb(60, 60, 200), rgb(200, 160, 40)};
  for (int i = 0; i < 8; ++i) {
    const Hwnd row = createWindowEx(0, "TestScrollRow", u"", WS_CHILD | WS_VISIBLE, 3, 5 + i * 45,
                                    200, 40, form, 0);
    setWindowLong(row, GWL_USERDATA, static_cast<std::intptr_t>(colours[i % 4]));
  }
  const std::int32_t page = getClientRect(form).height();
  setScrollInfo(form, SB_VERT, range(0, 5 + 8 * 45 + 5, static_cast<std::uint32_t>(page), 0), true);
  scrollWindowEx(form, 0, -40, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  setScrollPos(form, SB_VERT, 40, true);
  pumpPaint();
  testing::expectScreenMatchesGolden("scrolled_form");
  destroyWindow(form);
  pumpPaint();
}

}  // namespace
}  // namespace brevanic::window
