/*
 * Draws shapes, button frames and pixel copies through device contexts. A shape function hands
 * detail::drawOn a callback, which receives the surface, origin, clip rectangles, pen and brush as
 * a Target, shifts its coordinates by the origin and answers the rectangle that may have changed.
 * Most shapes go through perClip, which repeats the drawing for each clip rectangle; the focus
 * rectangle and the copies write pixel rows themselves and must do their own clipping. Copies
 * involve two contexts and run through transfer, which takes the screen's lock when either is the
 * screen.
 */
#include "window/gdi_drawing.h"

#include <algorithm>
#include <vector>

#include "graphics/drawing_primitives.h"
#include "window/gdi_state.h"
#include "window/screen.h"
#include "window/region.h"
#include "window/system_colours.h"

namespace brevanic::window {

using detail::Target;

namespace {

graphics::DrawState stateFor(const Target& t, const Rect& clip, ColorRef colour) {
  return graphics::makeDrawState(*t.surface, graphics::Clip{clip.left, clip.top, clip.right, clip.bottom},
                                 0xFF000000 | colorRefToRgb(colour), false);
}

// Runs `draw(state)` once per clip rectangle with the colour; answers the clip's bounds
// within `touched` (surface coordinates).
template <class Draw>
Rect perClip(const Target& t, ColorRef colour, const Rect& touched, Draw draw) {
  // The shape is drawn in full each time and cut by the state's clip. The answer is built from the
  // bounds of the whole clip, so it may also cover gaps between the rectangles where nothing was
  // drawn.
  for (const Rect& clip : t.clip) {
    graphics::DrawState st = stateFor(t, clip, colour);
    draw(st);
  }
  return intersect(detail::regionBounds(t.clip), touched);
}

// Stands for the extent of shapes that do not compute their own; intersecting with it leaves
// ordinary clip bounds as they are.
Rect whole() { return {-0x40000000, -0x40000000, 0x40000000, 0x40000000}; }

bool penPosition(Hdc dc, Point* read, const Point* write) {
  detail::GdiTables& t = detail::gdi();
  std::lock_guard lock(t.mutex);
  detail::DeviceContext* c = t.context(dc);
  if (c == nullptr) return false;
  // The old position is read before the new one is stored, so one call can do both, as moveToEx
  // needs.
  if (read != nullptr) *read = c->penAt;
  if (write != nullptr) c->penAt = *write;
  return true;
}

}  // namespace

bool fillRect(Hdc dc, const Rect& rect, Hbrush brush) {
  ColorRef colour;
  {
    detail::GdiTables& t = detail::gdi();
    std::lock_guard lock(t.mutex);
    // The colour is copied out under the tables' lock, which is released before drawing starts. A
    // brush without a colour fails the call with nothing drawn.
    if (!detail::brushColour(t, static_cast<std::uint32_t>(brush), colour)) return false;
  }
  return detail::drawOn(dc, [&](const Target& t) {
    const Rect r = rect.offset(t.origin.x, t.origin.y);
    return perClip(t, colour, r, [&](graphics::DrawState& st) {
      graphics::fillRect(st, r.left, r.top, r.width(), r.height());
    });
  });
}

bool frameRect(Hdc dc, const Rect& rect, Hbrush brush) {
  ColorRef colour;
  {
    detail::GdiTables& t = detail::gdi();
    std::lock_guard lock(t.mutex);
    if (!detail::brushColour(t, static_cast<std::uint32_t>(brush), colour)) return false;
  }
  // The brush has been checked by now, so a bad brush fails even for an empty rectangle.
  if (rect.empty()) return true;
  return detail::drawOn(dc, [&](const Target& t) {
    const Rect r = rect.offset(t.origin.x, t.origin.y);
    return perClip(t, colour, r, [&](graphics::DrawState& st) {
      // The size is passed less one, 9 for a width of 10, so that the far edges fall on the last
      // column and row inside the rectangle.
      graphics::drawRect(st, r.left, r.top, r.width() - 1, r.height() - 1);
    });
  });
}

bool rectangle(Hdc dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom) {
  // An empty rectangle succeeds before the context is looked at.
  if (right <= left || bottom <= top) return true;
  return detail::drawOn(dc, [&](const Target& t) {
    const Rect r = Rect{left, top, right, bottom}.offset(t.origin.x, t.origin.y);
    if (!t.brushEmpty)
      perClip(t, t.brushColour, r, [&](graphics::DrawState& st) {
        graphics::fillRect(st, r.left, r.top, r.width(), r.height());
      });
    // The outline comes after the fill, which covers the same edge pixels and would otherwise hide
    // it.
    if (!t.penEmpty)
      perClip(t, t.penColour, r, [&](graphics::DrawState& st) {
        graphics::drawRect(st, r.left, r.top, r.width() - 1, r.height() - 1);
      });
    return intersect(detail::regionBounds(t.clip), r);
  });
}

bool ellipse(Hdc dc, std::int32_t left, std::int32_t top, std::int32_t right,
             std::int32_t bottom) {
  if (right <= left || bottom <= top) return true;
  return detail::drawOn(dc, [&](const Target& t) {
    const Rect r = Rect{left, top, right, bottom}.offset(t.origin.x, t.origin.y);
    if (!t.brushEmpty)
      perClip(t, t.brushColour, r, [&](graphics::DrawState& st) {
        // The arc runs through the full 360 degrees, filling the ellipse inscribed in the
        // rectangle.
        graphics::fillArc(st, r.left, r.top, r.width(), r.height(), 0, 360);
      });
    if (!t.penEmpty)
      perClip(t, t.penColour, r, [&](graphics::DrawState& st) {
        graphics::drawArc(st, r.left, r.top, r.width() - 1, r.height() - 1, 0, 360);
      });
    return intersect(detail::regionBounds(t.clip), r);
  });
}

bool polygon(Hdc dc, const Point* points, std::int32_t count) {
  // This must come before the vectors are sized, since a negative count would turn into a huge
  // size.
  if (count < 2) return false;
  std::vector<std::int32_t> xs(count), ys(count);
  for (std::int32_t i = 0; i < count; ++i) {
    xs[i] = points[i].x;
    ys[i] = points[i].y;
  }
  return detail::drawOn(dc, [&](const Target& t) {
    if (!t.brushEmpty)
      perClip(t, t.brushColour, whole(), [&](graphics::DrawState& st) {
        // The fill takes the origin as separate arguments, while the lines below add it to every
        // point themselves.
        graphics::fillPolygon(st, xs.data(), ys.data(), count, t.origin.x, t.origin.y);
      });
    if (!t.penEmpty)
      perClip(t, t.penColour, whole(), [&](graphics::DrawState& st) {
        for (std::int32_t i = 0; i < count; ++i) {
          // The remainder closes the outline: with three points the edges are 0-1, 1-2 and 2-0.
          const std::int32_t j = (i + 1) % count;
          graphics::drawLine(st, xs[i] + t.origin.x, ys[i] + t.origin.y, xs[j] + t.origin.x,
                             ys[j] + t.origin.y);
        }
      });
    return detail::regionBounds(t.clip);
  });
}

bool polyline(Hdc dc, const Point* points, std::int32_t count) {
  if (count < 2) return false;
  return detail::drawOn(dc, [&](const Target& t) {
    // Without a pen nothing is drawn, and the empty rectangle reports no change.
    if (t.penEmpty) return Rect{};
    return perClip(t, t.penColour, whole(), [&](graphics::DrawState& st) {
      // Unlike in polygon, the last point is not joined to the first, and the brush plays no part.
      for (std::int32_t i = 0; i + 1 < count; ++i)
        graphics::drawLine(st, points[i].x + t.origin.x, points[i].y + t.origin.y,
                           points[i + 1].x + t.origin.x, points[i + 1].y + t.origin.y);
    });
  });
}

bool moveToEx(Hdc dc, std::int32_t x, std::int32_t y, Point* previous) {
  const Point to{x, y};
  return penPosition(dc, previous, &to);
}

bool lineTo(Hdc dc, std::int32_t x, std::int32_t y) {
  Point from;
  if (!penPosition(dc, &from, nullptr)) return false;
  // Both points stay in the context's own coordinates, because polyline adds the origin.
  const Point points[] = {from, {x, y}};
  polyline(dc, points, 2);
  // The position moves to the end of the line even when the pen is empty and nothing was drawn.
  return penPosition(dc, nullptr, &points[1]);
}

bool setPixel(Hdc dc, std::int32_t x, std::int32_t y, ColorRef colour) {
  return detail::drawOn(dc, [&](const Target& t) {
    const Rect r = Rect{x, y, x + 1, y + 1}.offset(t.origin.x, t.origin.y);
    return perClip(t, colour, r,
                   [&](graphics::DrawState& st) { graphics::fillRect(st, r.left, r.top, 1, 1); });
  });
}

// Inverts every other pixel along the border, so drawing the same rectangle a second time restores
// what was there. That holds only if each pixel is inverted once per call, which the loops and the
// early return in invert see to.
bool drawFocusRect(Hdc dc, const Rect& rect) {
  if (rect.empty()) return true;
  return detail::drawOn(dc, [&](const Target& t) {
    const Rect r = rect.offset(t.origin.x, t.origin.y);
    const Rect within = intersect({0, 0, t.surface->width, t.surface->height},
                                  {r.left, r.top, r.right, r.bottom});
    auto invert = [&](std::int32_t x, std::int32_t y) {
      // Pixels with an odd x + y are left alone, which gives the dotted look. The test against the
      // surface is needed because the row is written directly, with no drawing primitive to clip
      // it.
      if (((x + y) & 1) != 0 || !within.contains({x, y})) return;
      for (const Rect& clip : t.clip)
        if (clip.contains({x, y})) {
          // Flips all 16 bits of the pixel; returning at once keeps overlapping clip rectangles
          // from flipping it back.
          graphics::surfaceRow(*t.surface, y)[x] ^= 0xFFFF;
          return;
        }
    };
    for (std::int32_t x = r.left; x < r.right; ++x) {
      invert(x, r.top);
      // In a rectangle one pixel high the top and bottom rows are the same, and a second inversion
      // would erase the first.
      if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
    }
    // The corners belong to the rows above, so the columns leave out the first and last row.
    for (std::int32_t y = r.top + 1; y < r.bottom - 1; ++y) {
      invert(r.left, y);
      if (r.right - 1 > r.left) invert(r.right - 1, y);
    }
    return intersect(detail::regionBounds(t.clip), r);
  });
}

namespace {

// Raised (or sunk) edges of a push button inside r.
void buttonEdges(const Target& t, const Rect& r, bool pushed) {
  // A pushed button swaps the light and dark colours, which makes the edges look sunk.
  const ColorRef light = getSysColor(pushed ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
  const ColorRef dark = getSysColor(pushed ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
  const ColorRef inner = getSysColor(COLOR_BTNSHADOW);
  // Lines run to the last pixel inside the rectangle: a right of 20 gives rt 19.
  const std::int32_t l = r.left, tp = r.top, rt = r.right - 1, b = r.bottom - 1;
  perClip(t, light, r, [&](graphics::DrawState& st) {
    graphics::drawLine(st, l, tp, rt, tp);
    graphics::drawLine(st, l, tp, l, b);
  });
  // Drawn after the light edges, so the two corners they share, top right and bottom left, end up
  // dark.
  perClip(t, dark, r, [&](graphics::DrawState& st) {
    graphics::drawLine(st, l, b, rt, b);
    graphics::drawLine(st, rt, tp, rt, b);
  });
  // The inner shadow lies one pixel further in, on the top and left when pushed and on the bottom
  // and right otherwise.
  perClip(t, inner, r, [&](graphics::DrawState& st) {
    if (pushed) {
      graphics::drawLine(st, l + 1, tp + 1, rt - 1, tp + 1);
      graphics::drawLine(st, l + 1, tp + 1, l + 1, b - 1);
    } else {
      graphics::drawLine(st, l + 1, b - 1, rt - 1, b - 1);
      graphics::drawLine(st, rt - 1, tp + 1, rt - 1, b - 1);
    }
  });
}

}  // namespace

bool drawFrameControl(Hdc dc, const Rect& rect, std::uint32_t type, std::uint32_t state) {
  if (type != DFC_BUTTON || rect.empty()) return false;
  return detail::drawOn(dc, [&](const Target& t) {
    const Rect r = rect.offset(t.origin.x, t.origin.y);
    const ColorRef ink = getSysColor((state & DFCS_INACTIVE) != 0 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    // The kinds are tested in this order: a push button wins over a radio button, and a state with
    // neither bit is drawn as a check box. The push button uses neither ink nor DFCS_CHECKED.
    if ((state & DFCS_BUTTONPUSH) != 0) {
      perClip(t, getSysColor(COLOR_BTNFACE), r, [&](graphics::DrawState& st) {
        graphics::fillRect(st, r.left, r.top, r.width(), r.height());
      });
      buttonEdges(t, r, (state & DFCS_PUSHED) != 0);
    } else if ((state & DFCS_BUTTONRADIO) != 0) {
      // The circle takes the shorter side and sits at the top left of the rectangle, not in its
      // centre.
      const std::int32_t size = std::min(r.width(), r.height());
      perClip(t, getSysColor(COLOR_WINDOW), r, [&](graphics::DrawState& st) {
        graphics::fillArc(st, r.left, r.top, size, size, 0, 360);
      });
      perClip(t, ink, r, [&](graphics::DrawState& st) {
        graphics::drawArc(st, r.left, r.top, size - 1, size - 1, 0, 360);
        if ((state & DFCS_CHECKED) != 0) {
          // For a size of 13 the dot is 4 pixels wide and starts 4 pixels in; the minimum of 2
          // keeps it visible in very small buttons.
          const std::int32_t dot = std::max(size / 3, 2);
          const std::int32_t at = (size - dot) / 2;
          graphics::fillArc(st, r.left + at, r.top + at, dot, dot, 0, 360);
        }
      });
    } else {
      const std::int32_t size = std::min(r.width(), r.height());
      perClip(t, getSysColor(COLOR_WINDOW), r, [&](graphics::DrawState& st) {
        graphics::fillRect(st, r.left, r.top, size, size);
      });
      perClip(t, ink, r, [&](graphics::DrawState& st) {
        graphics::drawRect(st, r.left, r.top, size - 1, size - 1);
        if ((state & DFCS_CHECKED) != 0) {
          // A tick through the box: down from the left third, up to the right edge.
          const std::int32_t x0 = r.left + size / 4, y0 = r.top + size / 2;
          const std::int32_t x1 = r.left + size * 5 / 12, y1 = r.top + size * 3 / 4 - 1;
          const std::int32_t x2 = r.left + size * 3 / 4, y2 = r.top + size / 4;
          // Two passes one row apart make the tick two pixels thick. In a 13-pixel box at 0, 0 the
          // first pass goes from (3, 6) to (5, 8) and up to (9, 3).
          for (std::int32_t d = 0; d < 2; ++d) {
            graphics::drawLine(st, x0, y0 + d, x1, y1 + d);
            graphics::drawLine(st, x1, y1 + d, x2, y2 + d);
          }
        }
      });
    }
    return intersect(detail::regionBounds(t.clip), r);
  });
}

namespace {

// Both contexts read, with the screen's lock held when either is the screen; calls
// copy(target, source) and records the change.
template <class Copy>
bool transfer(Hdc targetDc, Hdc sourceDc, Copy copy) {
  Target target, source;
  if (!detail::readTarget(targetDc, target) || !detail::readTarget(sourceDc, source))
    return false;
  // One lock serves both sides, since locking the same std::mutex twice on one thread is
  // undefined. The screen's surface is fetched only once the lock is held; a copy between two
  // other surfaces does not take it.
  std::unique_lock<std::mutex> lock;
  if (target.onScreen || source.onScreen) {
    lock = std::unique_lock(screen().surfaceLock());
    if (target.onScreen) target.surface = &screen().surface();
    if (source.onScreen) source.surface = &screen().surface();
  }
  if (target.surface == nullptr || target.surface->bitmap == nullptr ||
      source.surface == nullptr || source.surface->bitmap == nullptr)
    return false;
  const Rect touched = copy(target, source);
  // The lock is given up before the change is recorded, so noteChange runs without it.
  lock = {};
  if (target.onScreen) detail::noteChange(targetDc, touched);
  return true;
}

// A copy of part of a surface, when a transfer reads the surface it writes.
struct Snapshot {
  // Starts out zeroed because the destructor also runs for a snapshot that was never needed or
  // could not be created.
  graphics::ImageSurface surface{};
  ~Snapshot() { graphics::deleteBitmap(surface); }
};

}  // namespace

bool bitBlt(Hdc target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            Hdc source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop) {
  if (rop != SRCCOPY) return false;
  // Equal source and target sizes lead stretchBlt to its row-copying path.
  return stretchBlt(target, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

bool stretchBlt(Hdc target, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, Hdc source, std::int32_t sourceX, std::int32_t sourceY,
                std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop) {
  if (rop != SRCCOPY) return false;
  // Zero or negative sizes copy nothing and succeed, so there is no mirroring; this also keeps the
  // divisions below from dividing by zero.
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return true;
  return transfer(target, source, [&](const Target& t, const Target& s) {
    const std::int32_t sx0 = sourceX + s.origin.x, sy0 = sourceY + s.origin.y;
    const Rect sourceBounds{0, 0, s.surface->width, s.surface->height};
    const graphics::ImageSurface* from = s.surface;
    Snapshot snapshot;
    if (s.surface == t.surface) {
      // Reads come from a copy, so overlapping rectangles move correctly.
      const Rect part = intersect(sourceBounds, {sx0, sy0, sx0 + sourceWidth, sy0 + sourceHeight});
      // The snapshot is as large as the whole surface, so the same coordinates work in both, but
      // only the part to be read is filled. When that part is empty or the snapshot cannot be
      // created, the target stays untouched.
      if (part.empty() || !graphics::createBitmap(snapshot.surface, s.surface->width, s.surface->height))
        return Rect{};
      for (std::int32_t row = part.top; row < part.bottom; ++row)
        std::copy_n(graphics::surfaceRow(*s.surface, row) + part.left, part.width(),
                    graphics::surfaceRow(snapshot.surface, row) + part.left);
      from = &snapshot.surface;
    }
    const Rect dest = Rect{x, y, x + width, y + height}.offset(t.origin.x, t.origin.y);
    const bool unscaled = sourceWidth == width && sourceHeight == height;
    for (const Rect& clip : t.clip) {
      // Rows are written directly, so the area must also lie within the surface, whatever the clip
      // says.
      const Rect area = intersect(intersect(clip, dest), {0, 0, t.surface->width, t.surface->height});
      if (unscaled) {
        // Whole rows of the part of the source that exists: no division per pixel.
        const std::int32_t left = std::max(area.left, dest.left - sx0);
        // Both ends are limited to columns the source has. With dest.left 10, sx0 -3 and a width
        // of 20, the first three columns have no source: left becomes 13, and right stays 30 if
        // the source is wide enough. Target pixels without a source keep their old value.
        const std::int32_t right = std::min(area.right, dest.left - sx0 + from->width);
        for (std::int32_t dy = area.top; dy < area.bottom && left < right; ++dy) {
          const std::int32_t sy = sy0 + (dy - dest.top);
          if (sy < 0 || sy >= from->height) continue;
          std::copy_n(graphics::surfaceRow(*from, sy) + sx0 + (left - dest.left), right - left,
                      graphics::surfaceRow(*t.surface, dy) + left);
        }
        continue;
      }
      for (std::int32_t dy = area.top; dy < area.bottom; ++dy) {
        // Each target row takes the source row at its scaled offset, rounded down: stretching 2
        // rows to 4 reads rows 0, 0, 1, 1, and shrinking 4 to 2 reads 0 and 2. The product is
        // formed in 64 bits because two large 32-bit sizes could overflow.
        const std::int32_t sy = sy0 + static_cast<std::int32_t>(
                                          static_cast<std::int64_t>(dy - dest.top) * sourceHeight / height);
        if (sy < 0 || sy >= from->height) continue;
        const std::uint16_t* in = graphics::surfaceRow(*from, sy);
        std::uint16_t* out = graphics::surfaceRow(*t.surface, dy);
        for (std::int32_t dx = area.left; dx < area.right; ++dx) {
          const std::int32_t sx = sx0 + static_cast<std::int32_t>(
                                            static_cast<std::int64_t>(dx - dest.left) * sourceWidth / width);
          // The source column is scaled like the row, and columns outside the source leave the
          // target pixel as it was.
          if (sx >= 0 && sx < from->width) out[dx] = in[sx];
        }
      }
    }
    return intersect(detail::regionBounds(t.clip), dest);
  });
}

}  // namespace brevanic::window
