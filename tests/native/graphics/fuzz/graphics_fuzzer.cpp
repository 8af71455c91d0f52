// Random calls of the graphics core with arguments as class code could pass them: every
// primitive, blit, pixel transfer, sink operation and text call on small surfaces, with
// coordinates, sizes, offsets and scan lengths drawn from the input (extreme values
// included). Arrays are as long as the input says and their true length is passed, as the
// native entries do. The sanitizers catch any access outside them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "graphics/drawing_primitives.h"
#include "graphics/freetype_glyph_source.h"
#include "graphics/graphics_failure.h"
#include "graphics/image_blit.h"
#include "graphics/image_sink.h"
#include "graphics/text_renderer.h"

namespace {

using namespace brevanic::graphics;

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t small(std::int32_t lo, std::int32_t hi) {
    return lo + static_cast<std::int32_t>(byte() % static_cast<unsigned>(hi - lo + 1));
  }
  // Mostly small coordinates, sometimes the values that break arithmetic.
  std::int32_t any() {
    static const std::int32_t kEdges[] = {0, -1, 1, INT32_MIN, INT32_MAX, 32767, 32768, -32768,
                                          65535, 65536, 0x40000000, -0x40000000};
    const std::uint8_t pick = byte();
    if (pick < 200) return static_cast<std::int8_t>(byte()) * (pick % 3 + 1);
    if (pick < 230) return kEdges[byte() % (sizeof kEdges / sizeof kEdges[0])];
    std::int32_t v;
    std::uint8_t b[4] = {byte(), byte(), byte(), byte()};
    std::memcpy(&v, b, 4);
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// An image owner over plain vectors.
struct Image {
  std::vector<std::uint8_t> record;
  std::vector<std::uint8_t> mask;
  bool hasMask = false;

  ImageSurface* surface() { return record.empty() ? nullptr : reinterpret_cast<ImageSurface*>(record.data()); }
  ImageOwner owner() {
    return ImageOwner{
        [](void* o, std::int32_t size, bool isAlpha) {
          auto* self = static_cast<Image*>(o);
          if (size > (1 << 20)) fail(Failure::kOutOfMemory);
          if (isAlpha) {
            self->mask.assign(static_cast<std::size_t>(size < 0 ? 0 : size), 0);
            self->hasMask = true;
          } else if (size < 0) {
            self->record.clear();
          } else {
            self->record.assign(static_cast<std::size_t>(size), 0);
          }
        },
        [](void* o) {
          auto* self = static_cast<Image*>(o);
          self->mask.clear();
          self->hasMask = false;
        },
        [](void* o, ImageSurface** s, std::uint8_t** a) {
          auto* self = static_cast<Image*>(o);
          *s = self->surface();
          *a = self->hasMask ? self->mask.data() : nullptr;
        },
        this};
  }
  ~Image() {
    if (ImageSurface* s = surface()) releaseSurface(*s);
  }
};

// A mask is only ever handed over when it covers the surface, as the native entries check.
const std::uint8_t* maskOf(Image& image) {
  const ImageSurface* s = image.surface();
  return image.hasMask && s != nullptr && image.mask.size() >= static_cast<std::size_t>(s->width) * s->height
             ? image.mask.data()
             : nullptr;
}

std::unique_ptr<Image> makeImage(Input& in) {
  auto image = std::make_unique<Image>();
  ImageSink* sink = makeImageSink(in.byte() & 1, image->owner());
  try {
    const std::int32_t w = in.small(1, 40);
    const std::int32_t h = in.small(1, 40);
    sink->allocArray(sink, sink->surfaceRecordSize(sink, w, h), false);
    const bool withMask = in.byte() & 1;
    if (withMask) sink->allocArray(sink, w * h, true);
    sink->allocate(sink, w, h, withMask);
    const std::uint32_t palette[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
    sink->setPalette(sink, palette, in.small(0, 4));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int n = in.small(0, 6); n > 0; --n) {
      for (auto& b : row) b = in.byte();
      std::vector<std::uint8_t> alphaRow(static_cast<std::size_t>(w));
      for (auto& b : alphaRow) b = in.byte();
      switch (in.small(0, 3)) {
        case 0: sink->setRowRgb(sink, in.any(), row.data(), withMask ? alphaRow.data() : nullptr, in.byte() & 1); break;
        case 1: sink->setRowIndexed(sink, in.any(), row.data()); break;
        case 2: {
          const std::int32_t count = in.small(0, w);
          sink->setSpanIndexed(sink, in.any(), in.any(), row.data(), count);
          break;
        }
        default: sink->setTransparentColor(sink, static_cast<std::uint32_t>(in.any()), in.any()); break;
      }
    }
    if (in.byte() & 1) {
      std::vector<std::int32_t> argb(static_cast<std::size_t>(w) * h);
      for (auto& v : argb) v = static_cast<std::int32_t>(in.byte()) << 24 | in.byte();
      sink->setArgb(sink, argb.data(), w, h, in.byte() & 1);
    }
    sink->finish(sink);
  } catch (const GraphicsFailure&) {
  }
  sink->release(sink);
  return image;
}

TextRenderer& renderer() {
  static TextRenderer text(std::make_unique<FreeTypeGlyphSource>());
  return text;
}

void call(Input& in, Image& target, Image& source) {
  ImageSurface* t = target.surface();
  ImageSurface* s = source.surface();
  if (t == nullptr || s == nullptr) return;
  const Clip clip{in.any(), in.any(), in.any(), in.any()};
  const std::uint32_t colour = static_cast<std::uint32_t>(in.any());
  DrawState st = makeDrawState(*t, clip, colour, in.byte() & 1);
  switch (in.small(0, 17)) {
    case 0: drawLine(st, in.any(), in.any(), in.any(), in.any()); break;
    case 1: fillRect(st, in.any(), in.any(), in.any(), in.any()); break;
    case 2: drawRect(st, in.any(), in.any(), in.any(), in.any()); break;
    case 3: drawRoundRect(st, in.any(), in.any(), in.any(), in.any(), in.any(), in.any()); break;
    case 4: fillRoundRect(st, in.any(), in.any(), in.any(), in.any(), in.any(), in.any()); break;
    case 5: drawArc(st, in.any(), in.any(), in.any(), in.any(), in.any(), in.any()); break;
    case 6: fillArc(st, in.any(), in.any(), in.any(), in.any(), in.any(), in.any()); break;
    case 7: fillTriangle(st, in.any(), in.any(), in.any(), in.any(), in.any(), in.any()); break;
    case 8: {
      const std::int32_t n = in.small(0, 12);
      std::vector<std::int32_t> xs(static_cast<std::size_t>(n)), ys(static_cast<std::size_t>(n));
      for (auto& v : xs) v = in.any();
      for (auto& v : ys) v = in.any();
      fillPolygon(st, xs.data(), ys.data(), n, in.any(), in.any());
      break;
    }
    case 9:
    case 10:
      blit(BlitTarget{t, nullptr, clip}, BlitSource{s, maskOf(source)}, in.any(), in.any(), in.any(),
           in.any(), in.any(), in.any(), in.any(), in.small(0, 7), true, false);
      break;
    case 11: {
      std::vector<std::int32_t> argb(static_cast<std::size_t>(in.small(0, 200)));
      for (auto& v : argb) v = static_cast<std::int32_t>(in.byte()) << 24 | in.byte() << 8;
      drawRgb(BlitTarget{t, nullptr, clip}, argb.data(), static_cast<std::int32_t>(argb.size()), in.any(),
              in.any(), in.any(), in.any(), in.any(), in.any(), in.byte() & 1);
      break;
    }
    case 12: {
      std::vector<std::int32_t> argb(static_cast<std::size_t>(in.small(0, 200)));
      getRgb(BlitSource{s, maskOf(source)}, argb.data(), static_cast<std::int32_t>(argb.size()), in.any(),
             in.any(), in.any(), in.any(), in.any(), in.any());
      break;
    }
    case 13: copyArea(*t, clip, in.any(), in.any(), in.any(), in.any(), in.any(), in.any(), in.any()); break;
    case 14: {
      Image copy;
      ImageSink* sink = makeImageSink(false, copy.owner());
      try {
        const std::int32_t w = in.small(1, 40), h = in.small(1, 40);
        sink->allocArray(sink, sink->surfaceRecordSize(sink, w, h), false);
        if (in.byte() & 1) sink->allocArray(sink, w * h, true);
        sink->allocate(sink, w, h, false);
        if (in.byte() & 1) {
          sink->copyFrom(sink, s);
        } else {
          // The region checks of class code come first.
          const std::int32_t x = in.small(0, s->width - 1), y = in.small(0, s->height - 1);
          const std::int32_t tr = in.small(0, 7);
          const std::int32_t rw = std::min<std::int32_t>(s->width - x, tr >= 4 ? h : w);
          const std::int32_t rh = std::min<std::int32_t>(s->height - y, tr >= 4 ? w : h);
          sink->drawRegion(sink, s, maskOf(source), x, y, rw, rh, tr);
        }
        sink->finish(sink);
      } catch (const GraphicsFailure&) {
      }
      sink->release(sink);
      break;
    }
    default: {
      std::vector<std::uint16_t> chars(static_cast<std::size_t>(in.small(0, 12)));
      // Units below U+0400, or high and low surrogates (pairs, and halves alone).
      for (auto& c : chars) {
        const std::uint32_t low = in.byte(), high = in.byte();
        const std::uint32_t half = (high & 0x80) != 0 ? 0xDC00 : (high & 0x40) != 0 ? 0xD800 : 0;
        c = static_cast<std::uint16_t>(half | low | (high & 3) << 8);
      }
      static const std::int32_t kFaces[] = {0, 32, 64};
      static const std::int32_t kSizes[] = {0, 8, 16, -1, -40, -500, -100000};
      const std::int32_t face = kFaces[in.small(0, 2)];
      const std::int32_t style = in.small(0, 7);
      const std::int32_t size = kSizes[in.small(0, 6)];
      if (in.byte() & 1) {
        renderer().measureChars(face, style, size, chars.data(), static_cast<std::int32_t>(chars.size()));
      } else {
        static const std::int32_t kAnchors[] = {0, 20, 24, 17, 36, 40, 33, 68, 72, 65};
        renderer().drawText(st, face, style, size, in.any(), in.any(), kAnchors[in.small(0, 9)],
                            chars.data(), static_cast<std::int32_t>(chars.size()));
      }
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  auto target = makeImage(in);
  auto source = makeImage(in);
  while (in.more()) {
    try {
      call(in, *target, *source);
    } catch (const GraphicsFailure&) {
    }
  }
  return 0;
}
