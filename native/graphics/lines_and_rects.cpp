// Spans, lines and rectangles.
#include <algorithm>
#include <cstring>

#include "graphics/digital_line.h"
#include "graphics/drawing_primitives.h"

namespace brevanic::graphics {
namespace {

using Word = std::uint32_t __attribute__((may_alias));

// Solid, opaque: aligns to a word, then stores two pixels per word.
void storeRun(std::uint16_t* p, std::int64_t n, std::uint16_t pixel) {
  if (n > 0 && (reinterpret_cast<std::uintptr_t>(p) & 2) != 0) {
    *p++ = pixel;
    --n;
  }
  auto* words = reinterpret_cast<Word*>(p);
  const std::uint32_t pair = pixel * 0x10001u;
  std::int64_t pairs = n >> 1;
  for (; pairs >= 4; pairs -= 4, words += 4) {
    words[0] = pair;
    words[1] = pair;
    words[2] = pair;
    words[3] = pair;
  }
  for (; pairs > 0; --pairs) *words++ = pair;
  if (n & 1) *reinterpret_cast<std::uint16_t*>(words) = pixel;
}

// Plots x, y when inside the clip (dotted: stepping `dash` for visible pixels only).
// Answers whether the pixel was inside.
bool plotVisible(const DrawState& st, std::int64_t x, std::int64_t y, std::int32_t* dash) {
  if (x < st.clip.left || x >= st.clip.right || y < st.clip.top || y >= st.clip.bottom) return false;
  if (dash == nullptr || dashStep(*dash)) {
    putPixel(st, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  }
  return true;
}

void verticalRun(const DrawState& st, std::int64_t x, std::int64_t y1, std::int64_t y2,
                 std::int32_t* dash) {
  if (x < st.clip.left || x >= st.clip.right) return;
  const std::int64_t top = std::max<std::int64_t>(y1, st.clip.top);
  const std::int64_t bottom = std::min<std::int64_t>(y2, st.clip.bottom - 1);
  for (std::int64_t y = top; y <= bottom; ++y) {
    if (dash == nullptr || dashStep(*dash)) {
      putPixel(st, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    }
  }
}

// Bresenham from the end with the smaller major coordinate, entered at the first step
// inside the clip's major range; after the first drawn pixel, the first pixel outside
// the clip ends the line.
void slantedLine(const DrawState& st, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                 std::int64_t y2, std::int32_t* dash) {
  const bool xMajor = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
  if (xMajor ? x2 < x1 : y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const DigitalLine line(x1, y1, x2, y2);
  const std::int64_t start = xMajor ? x1 : y1;
  const std::int64_t lo = xMajor ? st.clip.left : st.clip.top;
  const std::int64_t hi = xMajor ? st.clip.right : st.clip.bottom;
  const std::int64_t first = std::max<std::int64_t>(0, lo - start);
  const std::int64_t last = std::min<std::int64_t>(line.steps(), hi - 1 - start);
  if (first > last) return;
  const std::int64_t m = line.minorExtent();
  const std::int64_t M = line.steps();
  const std::int64_t minorSign = line.minorSign();
  std::int64_t major = start + first;
  std::int64_t minor = (xMajor ? y1 : x1) + minorSign * line.minorAfter(first);
  std::int64_t error = line.errorAfter(first);
  bool drawn = false;
  for (std::int64_t k = first; k <= last; ++k, ++major) {
    const bool inside = xMajor ? plotVisible(st, major, minor, dash) : plotVisible(st, minor, major, dash);
    if (inside) drawn = true;
    else if (drawn) return;
    if (error < 0) {
      error += 2 * m;
    } else {
      minor += minorSign;
      error += 2 * (m - M);
    }
  }
}

// A solid slanted line with both ends inside the clip: the same Bresenham steps as
// slantedLine, walking a pixel pointer with no clip test per pixel.
template <class Store>
void slantedLineInside(const DrawState& st, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2, Store store) {
  const std::int32_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const std::int32_t dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const bool xMajor = dx >= dy;
  if (xMajor ? x2 < x1 : y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const std::int32_t rowStep = st.surface->stride / 2;
  const std::int32_t xStep = x2 > x1 ? 1 : -1, yStep = y2 > y1 ? rowStep : -rowStep;
  const std::int32_t majorStep = xMajor ? xStep : yStep, minorStep = xMajor ? yStep : xStep;
  const std::int32_t M = xMajor ? dx : dy, m = xMajor ? dy : dx;
  std::uint16_t* p = surfaceRow(*st.surface, y1) + x1;
  std::int32_t error = 2 * m - M;
  for (std::int32_t k = 0; k <= M; ++k, p += majorStep) {
    store(*p);
    if (error < 0) {
      error += 2 * m;
    } else {
      p += minorStep;
      error += 2 * (m - M);
    }
  }
}

bool inside(const Clip& clip, std::int64_t x, std::int64_t y) {
  return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}

void line(const DrawState& st, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
          std::int32_t* dash) {
  if (st.clip.empty()) return;
  if (dash == nullptr && x1 != x2 && y1 != y2 && inside(st.clip, x1, y1) &&
      inside(st.clip, x2, y2)) {
    const auto a = static_cast<std::int32_t>(x1), b = static_cast<std::int32_t>(y1);
    const auto c = static_cast<std::int32_t>(x2), d = static_cast<std::int32_t>(y2);
    const std::uint16_t pixel = st.pixel;
    if (st.alpha == 255) {
      slantedLineInside(st, a, b, c, d, [pixel](std::uint16_t& p) { p = pixel; });
    } else {
      const std::uint32_t a5 = st.alpha >> 3;
      slantedLineInside(st, a, b, c, d, [pixel, a5](std::uint16_t& p) { p = blend565(p, pixel, a5); });
    }
    return;
  }
  if (x1 == x2 && y1 == y2) {
    plotVisible(st, x1, y1, dash);
  } else if (x1 == x2) {
    verticalRun(st, x1, std::min(y1, y2), std::max(y1, y2), dash);
  } else if (y1 == y2) {
    drawSpan(st, std::min(x1, x2), std::max(x1, x2), y1, dash);
  } else {
    slantedLine(st, x1, y1, x2, y2, dash);
  }
}

}  // namespace

void drawSpan(const DrawState& st, std::int64_t x1, std::int64_t x2, std::int64_t y,
              std::int32_t* dash) {
  if (y < st.clip.top || y >= st.clip.bottom) return;
  const std::int64_t left = std::max<std::int64_t>(x1, st.clip.left);
  const std::int64_t right = std::min<std::int64_t>(x2, st.clip.right - 1);
  if (left > right) return;
  std::uint16_t* row = surfaceRow(*st.surface, static_cast<std::int32_t>(y));
  if (dash != nullptr) {
    for (std::int64_t x = left; x <= right; ++x) {
      if (dashStep(*dash)) putPixel(st, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    }
  } else if (st.alpha == 255) {
    storeRun(row + left, right - left + 1, st.pixel);
  } else {
    const std::uint32_t a5 = st.alpha >> 3;
    for (std::int64_t x = left; x <= right; ++x) row[x] = blend565(row[x], st.pixel, a5);
  }
}

void drawLine(DrawState& st, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  st.dash1 = 3;
  line(st, x1, y1, x2, y2, st.dotted ? &st.dash1 : nullptr);
}

void fillRect(DrawState& st, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (w <= 0 || h <= 0) return;
  const std::int64_t top = std::max<std::int64_t>(y, st.clip.top);
  const std::int64_t bottom = std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, st.clip.bottom);
  for (std::int64_t row = top; row < bottom; ++row) {
    fillSpan(st, x, static_cast<std::int64_t>(x) + w - 1, row);
  }
}

void drawRect(DrawState& st, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (w < 0 || h < 0) return;
  const std::int64_t right = static_cast<std::int64_t>(x) + w;
  const std::int64_t bottom = static_cast<std::int64_t>(y) + h;
  if (w == 0 || h == 0) {
    st.dash1 = 3;
    line(st, x, y, right, bottom, st.dotted ? &st.dash1 : nullptr);
    return;
  }
  if ((!st.dotted && (w < 2 || h < 2)) || (w == 1 && h == 1)) {
    for (std::int64_t row = std::max<std::int64_t>(y, st.clip.top);
         row <= std::min<std::int64_t>(bottom, st.clip.bottom - 1); ++row) {
      fillSpan(st, x, right, row);
    }
    return;
  }
  const std::int64_t corners[4][4] = {
      {x, y, right, y}, {right, y, right, bottom}, {right, bottom, x, bottom}, {x, bottom, x, y}};
  for (const auto& c : corners) {
    st.dash1 = 3;
    line(st, c[0], c[1], c[2], c[3], st.dotted ? &st.dash1 : nullptr);
  }
}

void strokeLine(DrawState& st, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  st.dash1 = 3;
  line(st, x1, y1, x2, y2, st.dotted ? &st.dash1 : nullptr);
}

}  // namespace brevanic::graphics
