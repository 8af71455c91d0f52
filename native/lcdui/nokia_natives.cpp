// The natives of the Nokia DirectGraphics implementation: colours with alpha, triangles and
// polygons in an ARGB colour, whole images with a transform, and 16-bit pixel blocks drawn
// and read in the 444, 565 and 4444 formats.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "graphics/drawing_primitives.h"
#include "graphics/image_blit.h"
#include "kernel/calls/native_call.h"
#include "lcdui/lcdui_objects.h"
#include "lcdui/native_entry.h"

namespace k = brevanic::kernel;
namespace gr = brevanic::graphics;
using namespace brevanic::lcdui;

namespace {

constexpr std::int32_t kFormat444 = 444;
constexpr std::int32_t kFormat565 = 565;
constexpr std::int32_t kFormat4444 = 4444;

// 444 and 4444 put each channel at the top of its 5-, 6- and 5-bit field.
std::uint16_t from444(std::uint16_t p) {
  // Each nibble moves to the high bits of its field and the freed low bits stay zero, so 0x0FFF
  // becomes 0xF79E, a little short of full white 0xFFFF. Bits 12 to 15 of the input are masked
  // away, which lets drawShorts use this for 4444 pixels too and take their alpha separately
  // through maskOf4444.
  return static_cast<std::uint16_t>((p >> 8 & 0xF) << 12 | (p >> 4 & 0xF) << 7 | (p & 0xF) << 1);
}

// The top four bits of each channel.
std::uint16_t to444(std::uint16_t p) {
  // Undoes from444 exactly: 0xF79E gives 0x0FFF again. The low bits dropped here are lost for
  // other pixels, so 0xFFFF also gives 0x0FFF. Bits 12 to 15 of the result are zero, and getShorts
  // relies on that when it puts an alpha nibble there.
  return static_cast<std::uint16_t>((p >> 12 & 0xF) << 8 | (p >> 7 & 0xF) << 4 | (p >> 1 & 0xF));
}

// The 4444 alpha nibble as a mask byte: 0 skips, 15 writes, others blend with a5 = alpha * 2.
std::uint8_t maskOf4444(std::uint16_t p) {
  const std::uint32_t alpha = p >> 12;
  // Alpha 8 gives 128 and 14 gives 224. Fifteen is a case of its own because 15 * 16 is 240, which
  // would blend instead of writing the pixel outright.
  return static_cast<std::uint8_t>(alpha == 15 ? 255 : alpha * 16);
}

// A temporary surface of its own native memory, freed on every way out.
struct BlockSurface {
  // Zeroed at the start, so the destructor sees defined fields even when the bitmap was never
  // made.
  gr::ImageSurface surface{};
  std::unique_ptr<std::uint8_t[]> mask;
  ~BlockSurface() { gr::deleteBitmap(surface); }
};

// Checks that h rows of w elements, starting at offset and scan elements apart, lie within a
// class-side array. drawShorts and getShorts call it before they touch the elements, as their
// loops do no bounds checks of their own.
void checkRows(k::Address array, std::int32_t offset, std::int32_t scan, std::int32_t w,
               std::int32_t h) {
  if (array == 0) gr::fail(gr::Failure::kNullPointer);
  // An empty block passes whatever its offset, scan or other side is, but only after the null
  // check. Callers must therefore return on a zero side themselves before using the other one,
  // which may be negative.
  if (w == 0 || h == 0) return;
  if (w < 0 || h < 0 || !gr::rowsInside(arrayLength(array), offset, scan, w, h)) {
    gr::fail(gr::Failure::kArrayIndexOutOfBounds);
  }
}

bool transparentColour(std::uint32_t argb) { return (argb >> 24) == 0; }

}  // namespace

// setColorAlpha(Graphics, alpha)
// @native com.vorx.nokia.NokiaGraphicsImpl.setColorAlpha (Ljavax/microedition/lcdui/Graphics;I)V
extern "C" k::NativeResult brevanic_nokia_setColorAlpha(k::NativeWords words) {
  // Uses drawingCall and not drawWith because no surface or clip is needed, so the null check on
  // the Graphics is made here.
  return drawingCall<2>(words, [](const auto& args) {
    const k::Address graphics = args.referenceAt(0);
    const std::int32_t alpha = args.intAt(1);
    if (graphics == 0) gr::fail(gr::Failure::kNullPointer);
    std::int32_t& color = intField(graphics, graphics_class::kField_color);
    // Replaces the top byte and keeps the RGB part: 0xFF112233 with alpha 0x80 becomes 0x80112233.
    // The shift keeps only the low eight bits of alpha, so 256 acts as 0. The pixel field is left
    // alone, since it is kept apart from the colour.
    color = static_cast<std::int32_t>((static_cast<std::uint32_t>(color) & 0xFFFFFF) |
                                      static_cast<std::uint32_t>(alpha) << 24);
  });
}

// drawImage(Graphics, Image, x, y, anchor, transform): anchor and image checked by class code.
// @native com.vorx.nokia.NokiaGraphicsImpl.drawImage (Ljavax/microedition/lcdui/Graphics;Ljavax/microedition/lcdui/Image;IIII)V
extern "C" k::NativeResult brevanic_nokia_drawImage(k::NativeWords words) {
  return drawWith<6>(words, [](View v, const auto& a) {
    const k::Address image = a.referenceAt(1);
    // A null image raises the null pointer failure here, even when the Graphics has nothing to
    // draw into.
    const gr::ImageSurface* source = drawableSurface(image);
    // An image drawn into itself is skipped, so the blit never reads the bitmap it is writing.
    if (image == v.target() || v.surface == nullptr || source == nullptr) return;
    gr::blit(gr::BlitTarget{v.surface, nullptr, v.clip}, gr::BlitSource{source, alphaOf(image)},
             plus(a.intAt(2), v.translateX), plus(a.intAt(3), v.translateY), a.intAt(4), 0, 0,
             source->width, source->height, a.intAt(5), true, false);
  });
}

// drawTriangle(Graphics, x1, y1, x2, y2, x3, y3, argb, fill)
// @native com.vorx.nokia.NokiaGraphicsImpl.drawTriangle (Ljavax/microedition/lcdui/Graphics;IIIIIIIZ)V
extern "C" k::NativeResult brevanic_nokia_drawTriangle(k::NativeWords words) {
  return drawWith<9>(words, [](View v, const auto& a) {
    const auto argb = static_cast<std::uint32_t>(a.intAt(7));
    // A colour with zero alpha draws nothing, so it leaves before any state is made.
    if (v.surface == nullptr || transparentColour(argb)) return;
    std::int32_t xs[3], ys[3];
    for (int i = 0; i < 3; ++i) {
      // Argument words 1 to 6 hold the corners as x, y pairs: corner 1 comes from words 3 and 4.
      // The sums wrap as Java's int addition does.
      xs[i] = plus(a.intAt(1 + 2 * i), v.translateX);
      ys[i] = plus(a.intAt(2 + 2 * i), v.translateY);
    }
    if (a.intAt(8) != 0) {
      gr::DrawState st = v.drawState(argb, false);
      gr::fillTriangle(st, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
      return;
    }
    // The modulo closes the outline with edges 0-1, 1-2 and 2-0. Each edge gets a new DrawState,
    // so nothing carries over from one line to the next. Only the outline follows the stroke
    // style; the fill above is always solid.
    for (int i = 0; i < 3; ++i) {
      gr::DrawState st = v.drawState(argb, v.dotted());
      gr::drawLine(st, xs[i], ys[i], xs[(i + 1) % 3], ys[(i + 1) % 3]);
    }
  });
}

// drawPolygon(Graphics, int[] xs, xOffset, int[] ys, yOffset, n, argb, fill)
// @native com.vorx.nokia.NokiaGraphicsImpl.drawPolygon (Ljavax/microedition/lcdui/Graphics;[II[IIIIZ)V
extern "C" k::NativeResult brevanic_nokia_drawPolygon(k::NativeWords words) {
  return drawWith<8>(words, [](View v, const auto& a) {
    const k::Address xArray = a.referenceAt(1), yArray = a.referenceAt(3);
    const std::int32_t xOffset = a.intAt(2), yOffset = a.intAt(4), n = a.intAt(5);
    const auto argb = static_cast<std::uint32_t>(a.intAt(6));
    if (xArray == 0 || yArray == 0) gr::fail(gr::Failure::kNullPointer);
    // Null arrays are refused before this, but a count below one returns without looking at the
    // offsets.
    if (n < 1) return;
    // Each array is checked as a single row of n entries from its own offset. This must come
    // before the element pointers are formed below, and it comes before the surface test, so bad
    // offsets fail even when nothing would be drawn.
    if (!gr::rowsInside(arrayLength(xArray), xOffset, 0, n, 1) ||
        !gr::rowsInside(arrayLength(yArray), yOffset, 0, n, 1)) {
      gr::fail(gr::Failure::kArrayIndexOutOfBounds);
    }
    if (v.surface == nullptr || transparentColour(argb)) return;
    const std::int32_t* xs = k::at<std::int32_t>(arrayData(xArray)) + xOffset;
    const std::int32_t* ys = k::at<std::int32_t>(arrayData(yArray)) + yOffset;
    if (a.intAt(7) != 0) {
      gr::DrawState st = v.drawState(argb, false);
      // The points go in untranslated with the translation beside them, unlike the outline below,
      // which adds it to each end itself.
      gr::fillPolygon(st, xs, ys, n, v.translateX, v.translateY);
      return;
    }
    // Starts at -1 so that the closing edge is drawn first: for n = 3 the edges are 2-0, 0-1 and
    // 1-2. With n = 1 the loop runs once and draws a line from the point to itself.
    for (std::int32_t i = -1; i < n - 1; ++i) {
      const std::int32_t from = i < 0 ? n - 1 : i, to = i + 1;
      gr::DrawState st = v.drawState(argb, v.dotted());
      gr::drawLine(st, plus(xs[from], v.translateX), plus(ys[from], v.translateY),
                   plus(xs[to], v.translateX), plus(ys[to], v.translateY));
    }
  });
}

// drawShorts(Graphics, short[] pixels, transparency, offset, scanlength, x, y, width, height,
// transform, format): a block converted to a surface of its own and blitted.
// @native com.vorx.nokia.NokiaGraphicsImpl.drawShorts (Ljavax/microedition/lcdui/Graphics;[SZIIIIIIII)V
extern "C" k::NativeResult brevanic_nokia_drawShorts(k::NativeWords words) {
  return drawWith<11>(words, [](View v, const auto& a) {
    const k::Address array = a.referenceAt(1);
    const bool transparency = a.intAt(2) != 0;
    const std::int32_t offset = a.intAt(3), scan = a.intAt(4), w = a.intAt(7), h = a.intAt(8);
    const std::int32_t transform = a.intAt(9), format = a.intAt(10);
    // The arguments are all checked before the early return below, so a wrong transform or format
    // is refused even for an empty block or a Graphics without a surface.
    checkRows(array, offset, scan, w, h);
    if (transform < 0 || transform > 7 ||
        (format != kFormat444 && format != kFormat565 && format != kFormat4444)) {
      gr::fail(gr::Failure::kIllegalArgument);
    }
    if (v.surface == nullptr || w == 0 || h == 0) return;
    BlockSurface block;
    // The sides are limited before createBitmap is called. A failure from here on unwinds through
    // block, whose destructor releases what was made.
    if (w > gr::kMaxImageSide || h > gr::kMaxImageSide || !gr::createBitmap(block.surface, w, h)) {
      gr::fail(gr::Failure::kOutOfMemory);
    }
    // Alpha counts only when the caller asks for transparency and the format carries it. Otherwise
    // the block is drawn opaque, and the alpha nibble of 4444 pixels is ignored.
    const bool masked = transparency && format == kFormat4444;
    if (masked) {
      block.mask.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(w) * h]);
      if (!block.mask) gr::fail(gr::Failure::kOutOfMemory);
      block.surface.flags = gr::kSurfaceTransparent | gr::kSurfaceSemiAlpha;
    }
    const std::uint16_t* in = k::at<std::uint16_t>(arrayData(array));
    for (std::int32_t y = 0; y < h; ++y) {
      // The row offset is computed in 64 bits because y * scan can exceed an int, and scan may
      // differ from w.
      const std::uint16_t* row = in + offset + static_cast<std::int64_t>(y) * scan;
      std::uint16_t* out = gr::surfaceRow(block.surface, y);
      for (std::int32_t x = 0; x < w; ++x) {
        out[x] = format == kFormat565 ? row[x] : from444(row[x]);
        // The mask is packed w bytes to a row, whatever scan the input has. The loops write every
        // byte of it, which is needed as the buffer starts uninitialised.
        if (masked) block.mask[static_cast<std::size_t>(y) * w + x] = maskOf4444(row[x]);
      }
    }
    gr::blit(gr::BlitTarget{v.surface, nullptr, v.clip}, gr::BlitSource{&block.surface, block.mask.get()},
             plus(a.intAt(5), v.translateX), plus(a.intAt(6), v.translateY),
             gr::kAnchorTop | gr::kAnchorLeft, 0, 0, w, h, transform, masked, false);
  });
}

// getShorts(Graphics, short[] pixels, offset, scanlength, x, y, width, height, format): the
// rectangle (translated) must lie within the target.
// @native com.vorx.nokia.NokiaGraphicsImpl.getShorts (Ljavax/microedition/lcdui/Graphics;[SIIIIIII)V
extern "C" k::NativeResult brevanic_nokia_getShorts(k::NativeWords words) {
  return drawWith<9>(words, [](View v, const auto& a) {
    const k::Address array = a.referenceAt(1);
    const std::int32_t offset = a.intAt(2), scan = a.intAt(3), w = a.intAt(6), h = a.intAt(7);
    const std::int32_t format = a.intAt(8);
    checkRows(array, offset, scan, w, h);
    if (format != kFormat444 && format != kFormat565 && format != kFormat4444) {
      gr::fail(gr::Failure::kIllegalArgument);
    }
    if (v.surface == nullptr || w == 0 || h == 0) return;
    // Widened to 64 bits, where the drawing natives wrap with plus(), so a huge coordinate cannot
    // wrap round into the target and pass the check below.
    const std::int64_t x = static_cast<std::int64_t>(a.intAt(4)) + v.translateX;
    const std::int64_t y = static_cast<std::int64_t>(a.intAt(5)) + v.translateY;
    // The rectangle must fit as a whole; it is not cut to the target or to the clip. On a surface
    // 100 wide, x = 90 with w = 10 is accepted and w = 11 is refused.
    if (x < 0 || y < 0 || x + w > v.surface->width || y + h > v.surface->height) {
      gr::fail(gr::Failure::kIllegalArgument);
    }
    std::uint16_t* out = k::at<std::uint16_t>(arrayData(array));
    for (std::int32_t row = 0; row < h; ++row) {
      // The narrowing is exact, since y + row was shown above to be below the surface height.
      const std::uint16_t* in = gr::surfaceRow(*v.surface, static_cast<std::int32_t>(y + row)) + x;
      std::uint16_t* to = out + offset + static_cast<std::int64_t>(row) * scan;
      for (std::int32_t i = 0; i < w; ++i) {
        const std::uint16_t p = in[i];
        // The surface keeps no alpha, so 4444 output is marked fully opaque: pure red 0xF800 reads
        // back as 0xFF00, and as 0x0F00 in 444.
        to[i] = format == kFormat565 ? p
                : format == kFormat444 ? to444(p)
                                       : static_cast<std::uint16_t>(0xF000 | to444(p));
      }
    }
  });
}
