// The class-side objects of drawing as the natives read them: Graphics, Image (and its
// immutable form's alpha mask) and Font. Every offset comes from the image builder's
// generated layout header; the checks below hold the declaration order the natives rely on
// (a reordered field fails the build until this side follows).
#pragma once

#include <cstdint>

#include "graphics/clip.h"
#include "graphics/draw_state.h"
#include "graphics/graphics_failure.h"
#include "graphics/image_surface.h"
#include "image_layout.h"
#include "kernel/classes/class_records.h"
#include "layout/memory_words.h"
#include "layout/object_layout.h"

namespace brevanic::lcdui {

namespace graphics_class = image::javax_microedition_lcdui_Graphics;
namespace image_class = image::javax_microedition_lcdui_Image;
namespace immutable_class = image::javax_microedition_lcdui_ImmutableImage;
namespace font_class = image::javax_microedition_lcdui_Font;

namespace checks {
namespace g = graphics_class;
constexpr std::uint32_t order[] = {
    g::kField_graphicsLock, g::kField_hardClipEnabled, g::kField_translateX, g::kField_translateY,
    g::kField_clipX1, g::kField_clipY1, g::kField_clipX2, g::kField_clipY2, g::kField_hardX1,
    g::kField_hardY1, g::kField_hardX2, g::kField_hardY2, g::kField_color, g::kField_grayColor,
    g::kField_grayValue, g::kField_pixel, g::kField_strokeStyle, g::kField_font, g::kField_width,
    g::kField_height, g::kField_surface, g::kField_target, g::kField_contextCache,
    g::kField_contextTop, g::kField_screenBehavior};
constexpr bool ascending(const std::uint32_t* values, unsigned count) {
  for (unsigned i = 1; i < count; ++i)
    if (values[i] <= values[i - 1]) return false;
  return true;
}
static_assert(ascending(order, sizeof(order) / sizeof(order[0])), "Graphics fields out of order");
// The clip and hard clip are read as four consecutive words each.
static_assert(g::kField_clipY1 == g::kField_clipX1 + 4 && g::kField_clipX2 == g::kField_clipX1 + 8 &&
              g::kField_clipY2 == g::kField_clipX1 + 12);
static_assert(image_class::kField_width < image_class::kField_height &&
              image_class::kField_height < image_class::kField_surfaceData);
static_assert(immutable_class::kField_alphaMask > image_class::kField_surfaceData);
constexpr std::uint32_t fontOrder[] = {font_class::kField_face, font_class::kField_style,
                                       font_class::kField_size, font_class::kField_baseline,
                                       font_class::kField_fontHeight};
static_assert(ascending(fontOrder, 5), "Font fields out of order");
}  // namespace checks

inline std::int32_t& intField(kernel::Address object, std::uint32_t offset) {
  return *kernel::at<std::int32_t>(object + offset);
}
inline kernel::Address& referenceField(kernel::Address object, std::uint32_t offset) {
  return kernel::wordAt(object + offset);
}

inline kernel::Address arrayData(kernel::Address array) {
  return array + kernel::kArrayElementsOffset;
}
inline std::int32_t arrayLength(kernel::Address array) {
  return kernel::at<kernel::ArrayHeader>(array)->length;
}

// The surface record of an image, or 0 when it has none yet.
inline graphics::ImageSurface* surfaceOf(kernel::Address image) {
  const kernel::Address data = referenceField(image, image_class::kField_surfaceData);
  return data == 0 ? nullptr : kernel::at<graphics::ImageSurface>(arrayData(data));
}

// Whether the image is an immutable one (the only kind with an alpha-mask field).
inline bool isImmutable(kernel::Address image) {
  return kernel::classOf(image) == kernel::addressOf(&ci_class_javax_microedition_lcdui_ImmutableImage);
}

// The alpha-mask bytes of an image, or 0.
inline std::uint8_t* alphaOf(kernel::Address image) {
  if (!isImmutable(image)) return nullptr;
  const kernel::Address mask = referenceField(image, immutable_class::kField_alphaMask);
  return mask == 0 ? nullptr : kernel::at<std::uint8_t>(arrayData(mask));
}

// A drawable surface of an image: one with a bitmap. Null image: kNullPointer.
inline graphics::ImageSurface* drawableSurface(kernel::Address image) {
  if (image == 0) graphics::fail(graphics::Failure::kNullPointer);
  graphics::ImageSurface* s = surfaceOf(image);
  return s != nullptr && s->bitmap != nullptr ? s : nullptr;
}

// What a drawing native reads from a Graphics.
struct GraphicsView {
  kernel::Address self;
  graphics::ImageSurface* surface;  // the target's surface, or 0: draw nothing
  graphics::Clip clip;
  std::int32_t translateX, translateY;

  explicit GraphicsView(kernel::Address graphicsObject) : self(graphicsObject) {
    namespace g = graphics_class;
    const kernel::Address target = referenceField(self, g::kField_target);
    surface = target != 0 ? drawableSurface(target) : nullptr;
    referenceField(self, g::kField_surface) = kernel::addressOf(surface);
    clip = graphics::Clip{intField(self, g::kField_clipX1), intField(self, g::kField_clipY1),
                          intField(self, g::kField_clipX2), intField(self, g::kField_clipY2)};
    translateX = intField(self, g::kField_translateX);
    translateY = intField(self, g::kField_translateY);
  }

  kernel::Address target() const { return referenceField(self, graphics_class::kField_target); }
  std::uint32_t color() const {
    return static_cast<std::uint32_t>(intField(self, graphics_class::kField_color));
  }
  std::uint16_t pixel() const {
    return static_cast<std::uint16_t>(intField(self, graphics_class::kField_pixel));
  }
  bool dotted() const { return intField(self, graphics_class::kField_strokeStyle) != 0; }
  kernel::Address font() const { return referenceField(self, graphics_class::kField_font); }

  // The state for drawing into the target (which must exist) with the Graphics colour and
  // pixel, or with `argb` and its own pixel.
  graphics::DrawState drawState(bool dotted) const {
    graphics::DrawState st = graphics::makeDrawState(*surface, clip, color(), dotted);
    st.pixel = pixel();
    return st;
  }
  graphics::DrawState drawState(std::uint32_t argb, bool dotted) const {
    return graphics::makeDrawState(*surface, clip, argb, dotted);
  }
};

}  // namespace brevanic::lcdui
