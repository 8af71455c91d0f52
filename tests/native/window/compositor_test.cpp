// The compositor: windows painted back to front and clipped to their ancestors, damage
// repainting only what it covers, contexts outside painting kept off windows above, the
// changed rectangle told to the presenter, and a composed screen with a message box
// against its golden PNG.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "../graphics/png_files.h"
#include "screen_pixels.h"
#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_text.h"
#include "window/input.h"
#include "window/message_box.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::window {
namespace {

using testing::pixelAt;
using testing::pixelOf;
using testing::pumpPaint;

constexpr ColorRef kRed = rgb(255, 0, 0);
constexpr ColorRef kBlue = rgb(0, 0, 255);
constexpr ColorRef kGreen = rgb(0, 255, 0);
constexpr ColorRef kYellow = rgb(255, 255, 0);
constexpr ColorRef kMagenta = rgb(255, 0, 255);

// Windows of this class fill their client area with the colour in GWL_USERDATA on every
// paint (ignoring the clip they were given, which the context enforces) and count their
// paints with the last paint rectangle.
int paints = 0;
Rect lastPaint;
LResult colourProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  if (m != WM_PAINT) return defWindowProc(w, m, wp, lp);
  PaintStruct ps;
  const Hdc dc = beginPaint(w, ps);
  const Hbrush brush = createSolidBrush(static_cast<ColorRef>(getWindowLong(w, GWL_USERDATA)));
  fillRect(dc, getClientRect(w), brush);
  deleteObject(brush);
  endPaint(w, ps);
  ++paints;
  lastPaint = ps.paint;
  return 0;
}

class CompositorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowClass c;
    c.name = "TestColour";
    c.proc = colourProc;
    registerClass(c);
  }
  void TearDown() override {
    for (Hwnd w : made_) destroyWindow(w);
    pumpPaint();
  }
  Hwnd make(ColorRef colour, std::uint32_t style, Rect r, Hwnd parent = kNoWindow) {
    const Hwnd w = createWindowEx(0, "TestColour", u"", style | WS_VISIBLE, r.left, r.top,
                                  r.width(), r.height(), parent, 0);
    if (parent == kNoWindow) made_.push_back(w);
    setWindowLong(w, GWL_USERDATA, static_cast<std::intptr_t>(colour));
    invalidateRect(w, nullptr, true);
    return w;
  }

  std::vector<Hwnd> made_;
};

TEST_F(CompositorTest, WindowsPaintBackToFrontClippedToTheirParents) {
  const Hwnd a = make(kRed, 0, {0, 0, 100, 100});
  make(kBlue, WS_CHILD, {10, 10, 60, 60}, a);
  make(kYellow, WS_CHILD, {90, 0, 200, 40}, a);  // reaches past its parent
  make(kGreen, WS_BORDER, {50, 50, 150, 150});    // above a and its children
  pumpPaint();
  struct Case {
    std::int32_t x, y;
    ColorRef colour;
  };
  const Case cases[] = {
      {5, 5, kRed},       {20, 20, kBlue},  {55, 55, kGreen}, {95, 5, kYellow},
      {105, 5, getSysColor(COLOR_BACKGROUND)},  // the yellow child is cut at its parent
      {50, 50, getSysColor(COLOR_WINDOWFRAME)},  // the green window's border
      {149, 120, getSysColor(COLOR_WINDOWFRAME)}, {148, 120, kGreen},
      {200, 200, getSysColor(COLOR_BACKGROUND)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pixelAt(c.x, c.y), pixelOf(c.colour)) << c.x << "," << c.y;
}

TEST_F(CompositorTest, DamageRepaintsOnlyTheWindowsAndPixelsItCovers) {
  std::vector<Rect> changes;
  screen().setChangeListener([&](const Rect& r) { changes.push_back(r); });
  const Hwnd a = make(kRed, 0, {0, 0, 100, 100});
  const Hwnd b = make(kBlue, WS_CHILD, {10, 10, 60, 60}, a);
  const Hwnd c = make(kGreen, 0, {50, 50, 150, 150});
  pumpPaint();
  EXPECT_FALSE(changes.empty());
  changes.clear();
  setWindowLong(b, GWL_USERDATA, kMagenta);
  setWindowLong(c, GWL_USERDATA, kMagenta);
  paints = 0;
  const Rect corner{0, 0, 5, 5};
  invalidateRect(b, &corner, true);
  pumpPaint();
  EXPECT_EQ(paints, 2);  // a and b; c lies elsewhere
  EXPECT_EQ(lastPaint, corner);
  EXPECT_EQ(pixelAt(12, 12), pixelOf(kMagenta));
  EXPECT_EQ(pixelAt(30, 30), pixelOf(kBlue));   // outside the damage: untouched
  EXPECT_EQ(pixelAt(120, 120), pixelOf(kGreen));
  EXPECT_EQ(changes, (std::vector<Rect>{{10, 10, 15, 15}}));

  // Moving a window uncovers what lay under it.
  moveWindow(c, 150, 150, 50, 50, true);
  pumpPaint();
  EXPECT_EQ(pixelAt(55, 55), pixelOf(kMagenta));  // b again, painted in full
  EXPECT_EQ(pixelAt(120, 120), pixelOf(getSysColor(COLOR_BACKGROUND)));
  EXPECT_EQ(pixelAt(160, 160), pixelOf(kMagenta));
  screen().setChangeListener(nullptr);
}

TEST_F(CompositorTest, DrawingOutsidePaintingStaysOffWindowsAbove) {
  const Hwnd a = make(kRed, 0, {0, 0, 100, 100});
  make(kGreen, 0, {50, 50, 150, 150});
  pumpPaint();
  std::vector<Rect> changes;
  screen().setChangeListener([&](const Rect& r) { changes.push_back(r); });
  const Hdc dc = getDC(a);
  fillRect(dc, {0, 0, 100, 100}, getStockObject(BLACK_BRUSH));
  EXPECT_TRUE(changes.empty());  // told when the context is released
  releaseDC(a, dc);
  EXPECT_EQ(pixelAt(10, 10), pixelOf(0));
  EXPECT_EQ(pixelAt(60, 60), pixelOf(kGreen));
  EXPECT_EQ(changes, (std::vector<Rect>{{0, 0, 100, 100}}));
  screen().setChangeListener(nullptr);
}

// The golden screen: a window with text under a question box; the box runs on a thread
// of its own while this thread reads the screen and answers it with keys.
TEST_F(CompositorTest, AComposedScreenWithAMessageBoxMatchesItsGolden) {
  WindowClass c;
  c.name = "TestForm";
  c.background = brushFromColourIndex(COLOR_WINDOW);
  c.proc = [](Hwnd w, std::uint32_t m, WParam wp, LParam lp) -> LResult {
    if (m != WM_PAINT) return defWindowProc(w, m, wp, lp);
    PaintStruct ps;
    const Hdc dc = beginPaint(w, ps);
    Rect r{4, 4, 236, 200};
    drawText(dc, u"Brevanic\nA form window behind a message box.", -1, r, DT_WORDBREAK);
    drawFrameControl(dc, {4, 60, 18, 74}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    drawFrameControl(dc, {24, 60, 38, 74}, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    endPaint(w, ps);
    return 0;
  };
  registerClass(c);
  ASSERT_TRUE(screen().configure(240, 320, 0));

  std::int32_t answer = -1;
  std::atomic<Hwnd> form{kNoWindow};
  std::thread ui([&] {
    form = createWindowEx(0, "TestForm", u"", WS_VISIBLE, 0, 26, 240, 294, kNoWindow, 0);
    answer = messageBox(form, u"Open http://example.com/a/long/address.jad ?", u"Open URL ?",
                        MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
    destroyWindow(form);
  });
  // Wait until the box is up and painted: it has the focus and nothing is damaged.
  while (getFocus() == kNoWindow || getFocus() == form.load() || !screen().damage().empty())
    std::this_thread::yield();
  const Hwnd box = getFocus();
  EXPECT_FALSE(isWindowEnabled(form));
  EXPECT_EQ(getWindow(box, GW_OWNER), form.load());
  // Painting is done once the box has answered a send (it paints before it waits).
  sendMessage(box, WM_NULL, 0, 0);

  graphics::testing::Rgb565Image actual;
  screen().read([&](const graphics::ImageSurface& s) { actual = graphics::testing::fromSurface(s); });
  const std::string name = "message_box";
  graphics::testing::Rgb565Image golden;
  const bool found = graphics::testing::readPng(std::string(WINDOW_GOLDEN_DIR) + "/" + name + ".png", &golden);
  if (!found || golden.pixels != actual.pixels) {
    graphics::testing::writePng(name + ".actual.png", actual);
    ADD_FAILURE() << name << " differs from its golden; the screen is in " << name << ".actual.png";
  }

  injectKey(VK_RIGHT, true);
  injectKey(VK_RIGHT, false);
  injectKey(VK_RETURN, true);
  injectKey(VK_RETURN, false);
  ui.join();
  EXPECT_EQ(answer, IDNO);
}

}  // namespace
}  // namespace brevanic::window
