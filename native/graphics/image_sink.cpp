#include "graphics/image_sink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/graphics_failure.h"
#include "graphics/image_blit.h"
#include "graphics/image_budget.h"

namespace brevanic::graphics {
namespace {

constexpr std::int32_t kPaletteEntries = 256;

// Refreshes the sink's view of the record and the mask from the owner.
ImageSurface* locate(ImageSink* sink) {
  sink->owner.locate(sink->owner.owner, &sink->surface, &sink->alpha);
  sink->current = sink->surface;
  return sink->current;
}

std::uint64_t maskBytes(const ImageSurface& s) {
  return static_cast<std::uint64_t>(s.width) * s.height;
}

void setPalette(ImageSink* sink, const std::uint32_t* words, std::int32_t count) {
  std::free(sink->palette);
  sink->palette = static_cast<std::uint32_t*>(std::calloc(kPaletteEntries, sizeof(std::uint32_t)));
  if (sink->palette == nullptr || words == nullptr) return;
  std::memcpy(sink->palette, words,
              static_cast<std::size_t>(std::clamp(count, 0, kPaletteEntries)) * sizeof(std::uint32_t));
}

std::int32_t surfaceRecordSize(ImageSink*, std::int32_t, std::int32_t) {
  return static_cast<std::int32_t>(sizeof(ImageSurface));
}

std::int32_t allocate(ImageSink* sink, std::int32_t width, std::int32_t height, bool) {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
    fail(Failure::kOutOfMemory);
  }
  if (locate(sink) == nullptr) return 0;
  const std::uint64_t need = surfaceBytes(static_cast<std::uint32_t>(width),
                                          static_cast<std::uint32_t>(height));
  if (!sink->screen) chargeImageBudget(need);  // may collect, which may move the record
  ImageSurface* s = locate(sink);
  if (s == nullptr || !createBitmap(*s, width, height)) {
    if (!sink->screen) releaseImageBudget(need);
    if (s == nullptr) return 0;
    fail(Failure::kOutOfMemory);
  }
  s->flags = static_cast<std::uint16_t>((sink->blank ? kSurfaceBlank : 0) |
                                        (sink->screen ? kSurfaceScreen : 0));
  s->transparentColor = 0;
  if (sink->blank) {
    for (std::int32_t y = 0; y < height; ++y) std::fill_n(surfaceRow(*s, y), width, 0xFFFF);
  }
  return 1;
}

void setRowRgb(ImageSink* sink, std::int32_t row, const std::uint8_t* data,
               const std::uint8_t* alphaRow, bool isRgb) {
  ImageSurface* s = locate(sink);
  if (sink->blank || s == nullptr || s->bitmap == nullptr || row < 0 || row >= s->height) return;
  const std::int32_t w = s->width;
  if (alphaRow != nullptr && sink->alpha != nullptr) {
    s->flags |= kSurfaceTransparent;
    std::memcpy(sink->alpha + static_cast<std::size_t>(row) * w, alphaRow, static_cast<std::size_t>(w));
  }
  std::uint16_t* out = surfaceRow(*s, row);
  if (isRgb) {
    for (std::int32_t i = 0; i < w; ++i, data += 3) {
      out[i] = rgbTo565(static_cast<std::uint32_t>(data[0]) << 16 | data[1] << 8 | data[2]);
    }
  } else if (sink->palette != nullptr) {
    for (std::int32_t i = 0; i < w; ++i) {
      const std::uint32_t entry = sink->palette[data[i]];
      out[i] = entry > 0xFFFFFF ? s->transparentColor : rgbTo565(entry);
    }
  } else {
    for (std::int32_t i = 0; i < w; ++i) {
      const std::uint32_t b = data[i];
      out[i] = rgbTo565((b & 0xE0) << 16 | ((b << 3) & 0xE0) << 8 | ((b << 6) & 0xC0));
    }
  }
}

void setRowIndexed(ImageSink* sink, std::int32_t row, const std::uint8_t* data) {
  setRowRgb(sink, row, data, nullptr, false);
}

void setSpanIndexed(ImageSink* sink, std::int32_t row, std::int32_t x, const std::uint8_t* data,
                    std::int32_t count) {
  ImageSurface* s = locate(sink);
  if (sink->blank || s == nullptr || s->bitmap == nullptr || row < 0 || row >= s->height) return;
  const std::int64_t first = std::max<std::int64_t>(x, 0);
  const std::int64_t end = std::min<std::int64_t>(static_cast<std::int64_t>(x) + count, s->width);
  std::uint16_t* out = surfaceRow(*s, row);
  for (std::int64_t i = first; i < end; ++i) {
    const std::uint8_t index = data[i - x];
    const std::uint32_t entry = sink->palette != nullptr ? sink->palette[index] : 0;
    out[i] = entry > 0xFFFFFF ? s->transparentColor : rgbTo565(entry);
  }
}

void copyTransparency(ImageSurface& target, const ImageSurface& source) {
  if ((source.flags & kSurfaceTransparent) == 0) return;
  target.flags = static_cast<std::uint16_t>(
      (target.flags & ~kSurfaceSemiAlpha) | kSurfaceTransparent | (source.flags & kSurfaceSemiAlpha));
  if (source.flags & kSurfaceColourKey) {
    target.flags |= kSurfaceColourKey;
    target.transparentColor = source.transparentColor;
  }
}

void copyFrom(ImageSink* sink, const ImageSurface* source) {
  ImageSurface* s = locate(sink);
  if (s == nullptr || s->bitmap == nullptr || source == nullptr || source->bitmap == nullptr) return;
  const std::int32_t rows = std::min(s->height, source->height);
  if (s->stride == source->stride && s->stride > 0) {
    std::memcpy(s->pixels, source->pixels, static_cast<std::size_t>(s->stride) * rows);
  } else {
    const std::size_t bytes = static_cast<std::size_t>(std::min(s->width, source->width)) * 2;
    for (std::int32_t y = 0; y < rows; ++y) std::memcpy(surfaceRow(*s, y), surfaceRow(*source, y), bytes);
  }
  copyTransparency(*s, *source);
}

void dropAlpha(ImageSink* sink) {
  sink->owner.dropAlpha(sink->owner.owner);
  locate(sink);
}

void allocArray(ImageSink* sink, std::int32_t size, bool isAlpha) {
  sink->owner.allocArray(sink->owner.owner, size, isAlpha);
  locate(sink);
}

void drawRegion(ImageSink* sink, const ImageSurface* source, const std::uint8_t* sourceAlpha,
                std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                std::int32_t transform) {
  ImageSurface* s = locate(sink);
  if (s == nullptr || s->bitmap == nullptr || source == nullptr) return;
  const BlitTarget target{s, sink->alpha, surfaceClip(*s)};
  blit(target, BlitSource{source, sourceAlpha}, 0, 0, kAnchorTop | kAnchorLeft, x, y, w, h,
       transform, false, true);
  copyTransparency(*s, *source);
}

void setArgb(ImageSink* sink, const std::int32_t* argb, std::int32_t width, std::int32_t height,
             bool processAlpha) {
  ImageSurface* s = locate(sink);
  if (s == nullptr || s->bitmap == nullptr) return;
  const std::int32_t w = std::min<std::int32_t>(width, s->width);
  const std::int32_t h = std::min<std::int32_t>(height, s->height);
  std::uint8_t* mask = processAlpha ? sink->alpha : nullptr;
  bool anyZero = false;
  bool anyPartial = false;
  for (std::int32_t y = 0; y < h; ++y) {
    const std::int32_t* in = argb + static_cast<std::size_t>(y) * width;
    std::uint16_t* out = surfaceRow(*s, y);
    for (std::int32_t i = 0; i < w; ++i) {
      const std::uint32_t v = static_cast<std::uint32_t>(in[i]);
      if (processAlpha) {
        const std::uint8_t a = static_cast<std::uint8_t>(v >> 24);
        anyZero |= a == 0;
        anyPartial |= a != 0 && a != 255;
        if (mask != nullptr) mask[static_cast<std::size_t>(y) * s->width + i] = a;
      }
      out[i] = rgbTo565(v);
    }
  }
  if (!processAlpha) {
    s->flags &= ~kSurfaceTransparent;
    return;
  }
  s->flags |= kSurfaceTransparent;
  s->flags = static_cast<std::uint16_t>((s->flags & ~kSurfaceSemiAlpha) |
                                        (anyPartial ? kSurfaceSemiAlpha : 0));
  if (!anyZero && !anyPartial) {
    s->flags &= ~kSurfaceTransparent;
    dropAlpha(sink);
  }
}

void release(ImageSink* sink) {
  std::free(sink->palette);
  delete sink;
}

void getSize(ImageSink* sink, std::int32_t* width, std::int32_t* height) {
  const ImageSurface* s = locate(sink);
  *width = s != nullptr ? s->width : 0;
  *height = s != nullptr ? s->height : 0;
}

void setTransparentColor(ImageSink* sink, std::uint32_t rgb, std::int32_t index) {
  ImageSurface* s = locate(sink);
  if (s == nullptr) return;
  s->flags |= kSurfaceTransparent | kSurfaceColourKey;
  s->transparentColor = rgbTo565(rgb);
  if (index >= 0 && index < kPaletteEntries && sink->palette != nullptr) {
    sink->palette[index] |= 0xFF000000u;
  }
}

void finish(ImageSink* sink) {
  ImageSurface* s = locate(sink);
  if (s == nullptr || (s->flags & kSurfaceTransparent) == 0 || (s->flags & kSurfaceColourKey)) return;
  bool zero = false;
  bool partial = false;
  if (sink->alpha != nullptr) {
    const std::uint64_t n = maskBytes(*s);
    for (std::uint64_t i = 0; i < n && !(zero && partial); ++i) {
      const std::uint8_t a = sink->alpha[i];
      zero |= a == 0;
      partial |= a != 0 && a != 255;
    }
  }
  if (!zero && !partial) {
    s->flags &= ~(kSurfaceTransparent | kSurfaceSemiAlpha);
    if (sink->alpha != nullptr) dropAlpha(sink);
    return;
  }
  s->flags = static_cast<std::uint16_t>((s->flags & ~kSurfaceSemiAlpha) |
                                        (partial ? kSurfaceSemiAlpha : 0));
}

}  // namespace

ImageSink* makeImageSink(bool blank, const ImageOwner& owner, bool screen) {
  auto* sink = new (std::nothrow) ImageSink{};
  if (sink == nullptr) fail(Failure::kOutOfMemory);
  sink->indexDepth = 8;
  sink->self = sink;
  sink->owner = owner;
  sink->setPalette = setPalette;
  sink->surfaceRecordSize = surfaceRecordSize;
  sink->allocate = allocate;
  sink->setRowRgb = setRowRgb;
  sink->setRowIndexed = setRowIndexed;
  sink->copyFrom = copyFrom;
  sink->dropAlpha = dropAlpha;
  sink->drawRegion = drawRegion;
  sink->setArgb = setArgb;
  sink->release = release;
  sink->getSize = getSize;
  sink->allocArray = allocArray;
  sink->setTransparentColor = setTransparentColor;
  sink->finish = finish;
  sink->setSpanIndexed = setSpanIndexed;
  sink->blank = blank || screen ? 1 : 0;
  sink->screen = screen ? 1 : 0;
  locate(sink);
  return sink;
}

void releaseSurface(ImageSurface& surface) {
  if (surface.bitmap == nullptr) return;
  if ((surface.flags & kSurfaceScreen) == 0)
    releaseImageBudget(surfaceBytes(surface.width, surface.height));
  deleteBitmap(surface);
}

}  // namespace brevanic::graphics
