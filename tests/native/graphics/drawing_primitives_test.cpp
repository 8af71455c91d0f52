#include "graphics/drawing_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "canvas.h"
#include "graphics/digital_line.h"
#include "graphics/graphics_failure.h"

namespace brevanic::graphics {
namespace {

using testing::boundsOf;
using testing::Box;
using testing::Canvas;
using testing::PixelSet;

// The line rasteriser's walk, step by step, as the reference for the closed form.
std::vector<std::pair<std::int64_t, std::int64_t>> walk(std::int64_t x0, std::int64_t y0,
                                                        std::int64_t x1, std::int64_t y1) {
  const std::int64_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const bool xMajor = dx >= dy;
  const std::int64_t M = xMajor ? dx : dy, m = xMajor ? dy : dx;
  const std::int64_t sx = (x1 > x0) - (x1 < x0), sy = (y1 > y0) - (y1 < y0);
  std::vector<std::pair<std::int64_t, std::int64_t>> pixels;
  std::int64_t x = x0, y = y0, e = 2 * m - M;
  for (std::int64_t k = 0; k <= M; ++k) {
    pixels.push_back({x, y});
    if (e < 0) {
      e += 2 * m;
    } else {
      e += 2 * (m - M);
      if (xMajor) y += sy; else x += sx;
    }
    if (xMajor) x += sx; else y += sy;
  }
  return pixels;
}

TEST(DigitalLine, ClosedFormMatchesTheWalk) {
  for (int dx = -13; dx <= 13; ++dx) {
    for (int dy = -13; dy <= 13; ++dy) {
      const auto pixels = walk(3, 5, 3 + dx, 5 + dy);
      const DigitalLine line(3, 5, 3 + dx, 5 + dy);
      for (std::size_t k = 0; k < pixels.size(); ++k) {
        ASSERT_EQ(line.xAt(static_cast<std::int64_t>(k)), pixels[k].first) << dx << "," << dy;
        ASSERT_EQ(line.yAt(static_cast<std::int64_t>(k)), pixels[k].second) << dx << "," << dy;
      }
      for (std::int64_t y = -10; y <= 20; ++y) {
        std::int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (auto [px, py] : pixels)
          if (py == y) lo = std::min(lo, px), hi = std::max(hi, px);
        std::int64_t left, right;
        const bool any = line.rowRun(y, &left, &right);
        ASSERT_EQ(any, lo <= hi) << dx << "," << dy << " row " << y;
        if (any) {
          ASSERT_EQ(left, lo) << dx << "," << dy << " row " << y;
          ASSERT_EQ(right, hi) << dx << "," << dy << " row " << y;
        }
      }
    }
  }
  // Far-away lines: the point after a billion steps without taking them.
  const DigitalLine far(0, 0, 4000000000LL, 3000000001LL);
  EXPECT_EQ(far.yAt(4000000000LL), 3000000001LL);
  EXPECT_EQ(far.yAt(4), 3);
}

// Lines with both ends inside the clip take a path of their own: the same pixels as the
// walk from the end with the smaller major coordinate, opaque and blended.
TEST(Primitives, LinesInsideTheClipFollowTheWalk) {
  for (std::uint32_t argb : {0xFFFFFFFFu, 0x80FFFFFFu}) {
    for (int dx = -13; dx <= 13; ++dx) {
      for (int dy = -13; dy <= 13; ++dy) {
        Canvas c(40, 40);
        DrawState st = c.state(argb, false);
        drawLine(st, 15, 16, 15 + dx, 16 + dy);
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const bool reverse = xMajor ? dx < 0 : dy < 0;
        PixelSet want;
        for (auto [x, y] : reverse ? walk(15 + dx, 16 + dy, 15, 16) : walk(15, 16, 15 + dx, 16 + dy)) {
          want.insert({static_cast<int>(x), static_cast<int>(y)});
        }
        ASSERT_EQ(c.drawn(), want) << dx << "," << dy << " alpha " << (argb >> 24);
      }
    }
  }
}

TEST(Primitives, DottedStroke) {
  Canvas c(20, 3);
  DrawState st = c.state(0xFFFFFFFF, true);
  drawLine(st, 0, 1, 13, 1);
  PixelSet want;
  for (int x : {0, 1, 2, 3, 7, 8, 9, 10}) want.insert({x, 1});
  EXPECT_EQ(c.drawn(), want);
  // A clipped dotted line starts its pattern at its first visible pixel.
  c.clear();
  st = c.state(Clip{5, 0, 20, 3}, 0xFFFFFFFF, true);
  drawLine(st, 0, 1, 19, 1);
  want.clear();
  for (int x : {5, 6, 7, 8, 12, 13, 14, 15, 19}) want.insert({x, 1});
  EXPECT_EQ(c.drawn(), want);
}

TEST(Primitives, RectangleRules) {
  const struct {
    int w, h;
    bool dotted;
    std::size_t pixels;
  } cases[] = {{0, 5, false, 6}, {1, 1, false, 4}, {1, 1, true, 4}, {3, 0, false, 4},
               {4, 3, false, 14}, {-1, 4, false, 0}, {1, 4, false, 10}};
  for (const auto& c : cases) {
    Canvas canvas(12, 12);
    DrawState st = canvas.state(0xFFFFFFFF, c.dotted);
    drawRect(st, 2, 2, c.w, c.h);
    EXPECT_EQ(canvas.drawn().size(), c.pixels) << c.w << "x" << c.h;
  }
}

// Outlines cover (w+1) x (h+1) pixels and fills w x h, on the pixel grid.
TEST(Primitives, OutlineAndFillCoverage) {
  for (int w = 1; w <= 24; w += 1) {
    for (int h : {1, 2, 3, 7, 10, 17}) {
      const Box outline{3, 4, 3 + w, 4 + h};
      const Box filled{3, 4, 3 + w - 1, 4 + h - 1};
      struct Shape {
        const char* name;
        void (*draw)(DrawState&, int, int);
        Box want;
        bool applies;
      } shapes[] = {
          {"drawRect", [](DrawState& st, int w, int h) { drawRect(st, 3, 4, w, h); }, outline, true},
          {"fillRect", [](DrawState& st, int w, int h) { fillRect(st, 3, 4, w, h); }, filled, true},
          {"drawArc", [](DrawState& st, int w, int h) { drawArc(st, 3, 4, w, h, 0, 360); }, outline, w >= 2 && h >= 2},
          {"fillArc", [](DrawState& st, int w, int h) { fillArc(st, 3, 4, w, h, 0, 360); }, filled, w >= 2 && h >= 2},
          {"drawRoundRect", [](DrawState& st, int w, int h) { drawRoundRect(st, 3, 4, w, h, 6, 5); }, outline, w >= 2 && h >= 2},
          {"fillRoundRect", [](DrawState& st, int w, int h) { fillRoundRect(st, 3, 4, w, h, 6, 5); }, filled, w >= 3 && h >= 3},
      };
      for (const Shape& s : shapes) {
        if (!s.applies) continue;
        Canvas canvas(40, 30);
        DrawState st = canvas.state();
        s.draw(st, w, h);
        EXPECT_EQ(boundsOf(canvas.drawn()), s.want) << s.name << " " << w << "x" << h;
      }
    }
  }
}

TEST(Primitives, EllipsesAreSymmetric) {
  for (int w = 2; w <= 31; w += 3) {
    for (int h = 2; h <= 31; h += 4) {
      for (bool filled : {false, true}) {
        Canvas canvas(40, 40);
        DrawState st = canvas.state();
        if (filled) fillArc(st, 2, 3, w, h, 0, 360);
        else drawArc(st, 2, 3, w, h, 0, 360);
        const PixelSet set = canvas.drawn();
        const int span = filled ? 1 : 0;  // fills cover w x h, outlines w+1 x h+1
        for (auto [x, y] : set) {
          EXPECT_TRUE(set.count({2 * 2 + w - span - x, y})) << w << "x" << h << " " << filled;
          EXPECT_TRUE(set.count({x, 2 * 3 + h - span - y})) << w << "x" << h << " " << filled;
        }
      }
    }
  }
}

PixelSet arcPixels(int start, int arc, bool filled = false) {
  Canvas canvas(64, 64);
  DrawState st = canvas.state();
  if (filled) fillArc(st, 2, 2, 60, 50, start, arc);
  else drawArc(st, 2, 2, 60, 50, start, arc);
  return canvas.drawn();
}

TEST(Primitives, ArcAngles) {
  const PixelSet whole = arcPixels(0, 360);
  EXPECT_EQ(arcPixels(0, 400), whole);
  EXPECT_EQ(arcPixels(123, 360), whole);
  EXPECT_TRUE(arcPixels(0, 0).empty());
  EXPECT_EQ(arcPixels(-500, 10), arcPixels(220, 10));
  // 0 to 90 degrees: the up-right quadrant only (centre 32, 27).
  const PixelSet quadrant = arcPixels(0, 90);
  EXPECT_EQ(boundsOf(quadrant), (Box{32, 2, 62, 27}));
  // The quadrant from 270 to 360 (what class code makes of arc -90 from 0).
  EXPECT_EQ(boundsOf(arcPixels(270, 90)), (Box{32, 27, 62, 52}));
  // 30 to 60 degrees: inside that wedge, both ends reached.
  const PixelSet wedge = arcPixels(30, 30);
  ASSERT_FALSE(wedge.empty());
  double lo = 90, hi = 0;
  for (auto [x, y] : wedge) {
    const double angle = std::atan2((27.0 - y) / 25.0, (x - 32.0) / 30.0) * 180 / M_PI;
    lo = std::min(lo, angle);
    hi = std::max(hi, angle);
  }
  EXPECT_NEAR(lo, 30, 2.5);
  EXPECT_NEAR(hi, 60, 2.5);
  // Arcs that share their quadrants join without gaps or overlap.
  PixelSet joined = arcPixels(0, 45);
  for (auto p : arcPixels(45, 315)) joined.insert(p);
  EXPECT_EQ(joined, whole);
}

TEST(Primitives, FilledArcsTileTheEllipse) {
  const PixelSet whole = arcPixels(0, 360, true);
  for (int split : {30, 45, 90, 100, 200}) {
    PixelSet a = arcPixels(0, split, true), b = arcPixels(split, 360 - split, true);
    PixelSet both = a;
    for (auto p : b) both.insert(p);
    EXPECT_EQ(both, whole) << split;
    // Only the cut line may belong to both halves.
    std::size_t shared = 0;
    for (auto p : a) shared += b.count(p);
    EXPECT_LT(shared, 60u) << split;
  }
}

TEST(Primitives, TrianglesCoverTheirEdges) {
  std::mt19937 random(19);
  std::uniform_int_distribution<int> coordinate(0, 31);
  for (int n = 0; n < 150; ++n) {
    const int v[6] = {coordinate(random), coordinate(random), coordinate(random),
                      coordinate(random), coordinate(random), coordinate(random)};
    Canvas fill(32, 32), edges(32, 32);
    DrawState fs = fill.state();
    fillTriangle(fs, v[0], v[1], v[2], v[3], v[4], v[5]);
    DrawState es = edges.state();
    drawLine(es, v[0], v[1], v[2], v[3]);
    drawLine(es, v[2], v[3], v[4], v[5]);
    drawLine(es, v[4], v[5], v[0], v[1]);
    const PixelSet filled = fill.drawn();
    for (auto p : edges.drawn()) ASSERT_TRUE(filled.count(p)) << "triangle " << n;
    EXPECT_EQ(boundsOf(filled), boundsOf(edges.drawn()));
  }
  // Two equal vertices: the two lines.
  Canvas fill(20, 20), lines(20, 20);
  DrawState fs = fill.state();
  fillTriangle(fs, 1, 1, 1, 1, 15, 9);
  DrawState ls = lines.state();
  drawLine(ls, 1, 1, 1, 1);
  drawLine(ls, 1, 1, 15, 9);
  EXPECT_EQ(fill.drawn(), lines.drawn());
}

TEST(Primitives, PolygonEdgesBelowTheClipDoNotEndTheSetup) {
  Canvas canvas(16, 20);
  DrawState st = canvas.state();
  // The first edge lies below the 20-row surface; the two vertical ones are visible.
  const std::int32_t xs[] = {0, 10, 10, 0};
  const std::int32_t ys[] = {30, 35, 0, 0};
  fillPolygon(st, xs, ys, 4, 0, 0);
  EXPECT_EQ(boundsOf(canvas.drawn()), (Box{0, 0, 10, 19}));
  EXPECT_EQ(canvas.drawn().size(), 11u * 20);
}

TEST(Primitives, PolygonSlopesWiderThan16Bits) {
  Canvas canvas(64, 20);
  DrawState st = canvas.state();
  const std::int32_t xs[] = {-60000, 60000, -60000};
  const std::int32_t ys[] = {0, 10, 20};
  fillPolygon(st, xs, ys, 3, 0, 0);
  const PixelSet set = canvas.drawn();
  for (int x = 0; x < 64; ++x) {
    EXPECT_TRUE(set.count({x, 9})) << x;   // the right edge is near 48000 here
    EXPECT_FALSE(set.count({x, 4})) << x;  // and near -12000 here
  }
}

TEST(Primitives, BlendingWithDirectColours) {
  Canvas canvas(4, 4, 0xFFFF);
  DrawState st = canvas.state(0x80F80000);  // red, alpha 0x80
  fillRect(st, 0, 0, 4, 4);
  EXPECT_EQ(canvas.at(3, 3), blend565(0xFFFF, 0xF800, 16));
  st = canvas.state(0x07FFFFFF);  // alpha 7: a5 = 0 leaves the target
  drawLine(st, 0, 0, 3, 3);
  EXPECT_EQ(canvas.at(1, 1), blend565(0xFFFF, 0xF800, 16));
}

// Random calls of every primitive with random clips: nothing outside the clip changes, and
// a shape drawn fully inside moves with its coordinates.
TEST(Primitives, ClipNeverExceededAndTranslationInvariant) {
  std::mt19937 random(1904);
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int n = 0; n < 270; ++n) {
    const int kind = n % 9;
    const int a[6] = {any(-10, 40), any(-10, 40), any(-5, 30), any(-5, 30), any(-400, 400), any(-30, 400)};
    auto draw = [&](DrawState& st, int dx, int dy) {
      const int xs[5] = {a[0] + dx, a[0] + a[2] + dx, a[1] + dx, a[3] + dx, a[1] + dx};
      const int ys[5] = {a[1] + dy, a[3] + dy, a[0] + a[2] + dy, a[2] + dy, a[0] + dy};
      switch (kind) {
        case 0: drawLine(st, xs[0], ys[0], xs[1], ys[1]); break;
        case 1: fillRect(st, a[0] + dx, a[1] + dy, a[2], a[3]); break;
        case 2: drawRect(st, a[0] + dx, a[1] + dy, a[2], a[3]); break;
        case 3: drawRoundRect(st, a[0] + dx, a[1] + dy, a[2], a[3], a[4] & 31, a[5] & 31); break;
        case 4: fillRoundRect(st, a[0] + dx, a[1] + dy, a[2], a[3], a[4] & 31, a[5] & 31); break;
        case 5: drawArc(st, a[0] + dx, a[1] + dy, a[2], a[3], a[4], std::abs(a[5])); break;
        case 6: fillArc(st, a[0] + dx, a[1] + dy, a[2], a[3], a[4], std::abs(a[5])); break;
        case 7: fillTriangle(st, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]); break;
        default: fillPolygon(st, xs, ys, 5, 0, 0); break;
      }
    };
    const Clip clip{any(0, 30), any(0, 30), any(15, 60), any(15, 60)};
    Canvas clipped(60, 60);
    DrawState st = clipped.state(clip, 0xFFFFFFFF, n % 2 == 0);
    draw(st, 0, 0);
    for (auto [x, y] : clipped.drawn()) ASSERT_TRUE(clip.contains(x, y)) << "kind " << kind << " call " << n;

    Canvas here(120, 120), there(120, 120);
    DrawState s1 = here.state(0xFFFFFFFF, n % 2 == 0);
    draw(s1, 30, 30);
    DrawState s2 = there.state(0xFFFFFFFF, n % 2 == 0);
    draw(s2, 30 + 7, 30 + 11);
    PixelSet moved;
    for (auto [x, y] : here.drawn()) moved.insert({x + 7, y + 11});
    ASSERT_EQ(there.drawn(), moved) << "kind " << kind << " call " << n;
  }
}

TEST(Primitives, FarCoordinatesCostNothing) {
  Canvas canvas(32, 32);
  DrawState st = canvas.state();
  drawLine(st, INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1);
  EXPECT_GT(canvas.drawn().size(), 30u);  // the diagonal crosses the surface
  fillTriangle(st, INT32_MIN, 0, INT32_MAX, 5, 0, INT32_MAX);
  drawArc(st, -1000000, -1000000, 2000000, 2000000, 0, 360);  // too large: nothing
  fillArc(st, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 360);
  drawRoundRect(st, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX);
  fillRoundRect(st, -5, -5, INT32_MAX, INT32_MAX, 40000, 200000);
  fillRect(st, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  const std::int32_t xs[] = {INT32_MIN, INT32_MAX, 0};
  const std::int32_t ys[] = {INT32_MIN, 0, INT32_MAX};
  fillPolygon(st, xs, ys, 3, INT32_MAX, INT32_MAX);
  // A clip at the far end of int range is empty, and stays clear of overflow.
  DrawState none = canvas.state(Clip{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN});
  drawRect(none, 0, INT32_MIN, 1, INT32_MAX);
  fillRect(none, 0, INT32_MIN, 1, INT32_MAX);
  drawLine(none, 0, INT32_MIN, 0, INT32_MAX);
  fillTriangle(none, 0, INT32_MIN, 5, INT32_MAX, 9, 0);
}

}  // namespace
}  // namespace brevanic::graphics
