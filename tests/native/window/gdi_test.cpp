// Drawing calls on memory contexts over surfaces the test owns: text layout (breaking,
// prefixes, measuring), clipped and opaque text, pixel copies and scaling, the focus
// rectangle, and the system colours and metrics for two screen sizes.
#include <gtest/gtest.h>

#include "graphics/image_surface.h"
#include "window/device_context.h"
#include "window/gdi_drawing.h"
#include "window/gdi_text.h"
#include "window/screen.h"
#include "window/system_colours.h"
#include "window/system_metrics.h"
#include "window/window_class.h"

namespace brevanic::window {
namespace {

// A memory context drawing into a surface of its own.
class Canvas {
 public:
  Canvas(std::int32_t w, std::int32_t h) {
    graphics::createBitmap(surface_, w, h);
    bitmap_ = createBitmapOverSurface(&surface_);
    dc_ = createCompatibleDC(kNoDc);
    selectObject(dc_, bitmap_);
  }
  ~Canvas() {
    deleteDC(dc_);
    deleteObject(bitmap_);
    graphics::deleteBitmap(surface_);
  }
  Hdc dc() const { return dc_; }
  std::uint16_t at(std::int32_t x, std::int32_t y) const {
    return graphics::surfaceRow(surface_, y)[x];
  }
  void set(std::int32_t x, std::int32_t y, std::uint16_t p) {
    graphics::surfaceRow(surface_, y)[x] = p;
  }
  // True when some pixel of the column range differs from `p`.
  bool inkIn(std::int32_t x0, std::int32_t x1, std::uint16_t p) const {
    for (std::int32_t y = 0; y < surface_.height; ++y)
      for (std::int32_t x = x0; x < x1; ++x)
        if (at(x, y) != p) return true;
    return false;
  }

 private:
  graphics::ImageSurface surface_{};
  Hbitmap bitmap_;
  Hdc dc_;
};

Size extent(Hdc dc, const char16_t* text) {
  Size s;
  getTextExtentPoint32(dc, text, -1, s);
  return s;
}

TEST(GdiTest, TextBreaksAtSpacesOrInsideLongWordsAndDropsPrefixes) {
  Canvas canvas(200, 100);
  const Hdc dc = canvas.dc();
  const std::int32_t line = extent(dc, u"x").cy;
  ASSERT_GT(line, 0);
  const std::int32_t twoWords = extent(dc, u"aaa bbb").cx;
  struct Case {
    const char16_t* text;
    std::int32_t width;
    std::uint32_t format;
    std::int32_t lines;
    const char16_t* widest;  // the line whose extent the rectangle takes
  };
  const Case cases[] = {
      {u"aaa bbb ccc", twoWords, DT_WORDBREAK, 2, u"aaa bbb"},
      {u"aaa bbb ccc", 1000, DT_WORDBREAK, 1, u"aaa bbb ccc"},
      {u"one\r\ntwo\nthree", 1000, 0, 3, u"three"},
      {u"one\r\ntwo", 1000, DT_SINGLELINE, 1, u"onetwo"},
      {u"&Open", 1000, 0, 1, u"Open"},
      {u"a&&b", 1000, 0, 1, u"a&b"},
      {u"a&&b", 1000, DT_NOPREFIX, 1, u"a&&b"},
      // A word wider than the rectangle stays whole, or breaks with DT_EDITCONTROL.
      {u"abcdefghij", extent(dc, u"abcd").cx, DT_WORDBREAK, 1, u"abcdefghij"},
      {u"abcdefghij", extent(dc, u"abcd").cx, DT_WORDBREAK | DT_EDITCONTROL, 3, u"abcd"},
      // Where "a" and half a pair would fit, the pair goes whole to the next line.
      {u"a\U0001F600\U0001F600", extent(dc, u"a").cx + extent(dc, u"\U0001F600").cx - 1,
       DT_WORDBREAK | DT_EDITCONTROL, 3, u"\U0001F600"},
  };
  for (const Case& c : cases) {
    Rect r{10, 20, 10 + c.width, 20};
    const std::int32_t height = drawText(dc, c.text, -1, r, c.format | DT_CALCRECT);
    EXPECT_EQ(height, c.lines * line) << static_cast<int>(c.text[0]) << " " << c.format;
    EXPECT_EQ(r, (Rect{10, 20, 10 + extent(dc, c.widest).cx, 20 + c.lines * line}))
        << static_cast<int>(c.text[0]) << " " << c.format;
  }
}

TEST(GdiTest, ClippedTextStaysInItsRectangleAndOpaqueModeFillsTheBox) {
  Canvas canvas(100, 30);
  const Hdc dc = canvas.dc();
  const std::uint16_t black = 0;
  const Rect limit{0, 0, 10, 30};
  setBkMode(dc, TRANSPARENT);
  setTextColor(dc, rgb(255, 255, 255));
  extTextOut(dc, 0, 0, ETO_CLIPPED, &limit, u"WWWWWW", -1);
  EXPECT_TRUE(canvas.inkIn(0, 10, black));
  EXPECT_FALSE(canvas.inkIn(10, 100, black));

  // Opaque: the text's box takes the background colour; text in the same colour as
  // the background shows as a plain box.
  setBkMode(dc, OPAQUE);
  setBkColor(dc, rgb(0, 0, 255));
  setTextColor(dc, rgb(0, 0, 255));
  extTextOut(dc, 20, 0, 0, nullptr, u"ab", -1);
  const Size box = extent(dc, u"ab");
  const std::uint16_t blue = graphics::rgbTo565(0x0000FF);
  EXPECT_EQ(canvas.at(20, 0), blue);
  EXPECT_EQ(canvas.at(20 + box.cx - 1, box.cy - 1), blue);
  EXPECT_EQ(canvas.at(20 + box.cx, 0), black);
}

TEST(GdiTest, CopiesScaleByTheNearestPixelAndMoveOverlappingAreas) {
  Canvas from(2, 2);
  from.set(0, 0, 1);
  from.set(1, 0, 2);
  from.set(0, 1, 3);
  from.set(1, 1, 4);
  Canvas to(6, 6);
  ASSERT_TRUE(stretchBlt(to.dc(), 1, 1, 4, 4, from.dc(), 0, 0, 2, 2, SRCCOPY));
  const std::uint16_t expected[6][6] = {{0, 0, 0, 0, 0, 0}, {0, 1, 1, 2, 2, 0},
                                        {0, 1, 1, 2, 2, 0}, {0, 3, 3, 4, 4, 0},
                                        {0, 3, 3, 4, 4, 0}, {0, 0, 0, 0, 0, 0}};
  for (std::int32_t y = 0; y < 6; ++y)
    for (std::int32_t x = 0; x < 6; ++x) EXPECT_EQ(to.at(x, y), expected[y][x]) << x << "," << y;

  // A source reaching past its bitmap copies only what exists.
  Canvas partial(4, 1);
  ASSERT_TRUE(bitBlt(partial.dc(), 0, 0, 4, 1, from.dc(), 1, 0, SRCCOPY));
  EXPECT_EQ(partial.at(0, 0), 2);
  EXPECT_EQ(partial.at(1, 0), 0);
  // ... on every side: rows and columns outside the source are left as they were.
  Canvas around(4, 4);
  ASSERT_TRUE(bitBlt(around.dc(), 0, 0, 4, 4, from.dc(), -1, -1, SRCCOPY));
  for (std::int32_t y = 0; y < 4; ++y) {
    for (std::int32_t x = 0; x < 4; ++x) {
      const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(around.at(x, y), inside ? from.at(x - 1, y - 1) : 0) << x << "," << y;
    }
  }

  // Within one bitmap, overlapping areas move as a whole.
  Canvas row(5, 1);
  for (std::int32_t x = 0; x < 5; ++x) row.set(x, 0, static_cast<std::uint16_t>(x + 1));
  ASSERT_TRUE(bitBlt(row.dc(), 1, 0, 4, 1, row.dc(), 0, 0, SRCCOPY));
  for (std::int32_t x = 0; x < 5; ++x) EXPECT_EQ(row.at(x, 0), std::max(x, 1));
  EXPECT_FALSE(bitBlt(row.dc(), 0, 0, 1, 1, row.dc(), 0, 0, 0x00EE0086));  // only SRCCOPY
}

TEST(GdiTest, AFocusRectangleDrawnTwiceLeavesNoTraceAndShapesUseBrushAndPen) {
  Canvas canvas(20, 20);
  const Hdc dc = canvas.dc();
  fillRect(dc, {0, 0, 20, 20}, getSysColorBrush(COLOR_BTNFACE));
  const std::uint16_t face = canvas.at(0, 0);
  drawFocusRect(dc, {2, 2, 18, 18});
  EXPECT_NE(canvas.at(2, 2), face);
  EXPECT_EQ(canvas.at(3, 2), face);  // dotted
  drawFocusRect(dc, {2, 2, 18, 18});
  EXPECT_FALSE(canvas.inkIn(0, 20, face));

  selectObject(dc, getStockObject(NULL_BRUSH));
  rectangle(dc, 4, 4, 10, 10);  // outline only, right and bottom exclusive
  EXPECT_EQ(canvas.at(4, 4), 0);
  EXPECT_EQ(canvas.at(9, 9), 0);
  EXPECT_EQ(canvas.at(10, 10), face);
  EXPECT_EQ(canvas.at(6, 6), face);
  // A class background given as a colour index + 1 fills like the brush.
  fillRect(dc, {0, 0, 1, 1}, Hbrush{static_cast<std::uint32_t>(brushFromColourIndex(COLOR_WINDOW))});
  EXPECT_EQ(canvas.at(0, 0), graphics::rgbTo565(colorRefToRgb(getSysColor(COLOR_WINDOW))));
}

TEST(GdiTest, SystemColoursTakeTheIndexFlagAndMetricsFollowTheScreen) {
  EXPECT_EQ(getSysColor(COLOR_WINDOW | SYS_COLOR_INDEX_FLAG), getSysColor(COLOR_WINDOW));
  EXPECT_EQ(getSysColor(COLOR_WINDOW), rgb(255, 255, 255));
  EXPECT_EQ(getSysColor(COLOR_WINDOWTEXT), rgb(0, 0, 0));
  EXPECT_EQ(getSysColor(99), 0u);
  EXPECT_EQ(getSysColorBrush(99), kNoObject);

  struct Case {
    std::int32_t width, height, orientation;
    std::int32_t cx, cy, scroll, top;
  };
  const Case cases[] = {{240, 320, 0, 240, 320, 13, 26},
                        {240, 320, 90, 320, 240, 13, 26},
                        {480, 640, 0, 480, 640, 26, 52}};
  for (const Case& c : cases) {
    ASSERT_TRUE(screen().configure(c.width, c.height, c.orientation));
    EXPECT_EQ(getSystemMetrics(SM_CXSCREEN), c.cx);
    EXPECT_EQ(getSystemMetrics(SM_CYSCREEN), c.cy);
    EXPECT_EQ(getSystemMetrics(SM_CXVSCROLL), c.scroll);
    Rect work;
    ASSERT_TRUE(systemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, (Rect{0, c.top, c.cx, c.cy}));
    EXPECT_EQ(screen().damage(), (Rect{0, 0, c.cx, c.cy}));
  }
  EXPECT_FALSE(screen().configure(240, 320, 45));
  EXPECT_FALSE(screen().configure(0, 320, 0));
  screen().configure(Screen::kDefaultWidth, Screen::kDefaultHeight, 0);
}

}  // namespace
}  // namespace brevanic::window
