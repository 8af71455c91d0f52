// An item's own copy of an image's pixels, so that the class side's image may go while the
// item shows it. Move-only; clone() copies the pixels again.
#pragma once

#include "graphics/image_surface.h"
#include "window/device_context.h"
#include "window/types.h"

namespace brevanic::forms {

class SurfaceCopy {
 public:
  SurfaceCopy() = default;
  // A copy of the image's pixels; none for nullptr, an image without pixels or when memory
  // is short.
  explicit SurfaceCopy(const graphics::ImageSurface* image);
  ~SurfaceCopy();
  SurfaceCopy(SurfaceCopy&& other) noexcept;
  SurfaceCopy& operator=(SurfaceCopy&& other) noexcept;
  SurfaceCopy(const SurfaceCopy&) = delete;
  SurfaceCopy& operator=(const SurfaceCopy&) = delete;

  SurfaceCopy clone() const { return SurfaceCopy(get()); }
  // The copy, or nullptr for none.
  const graphics::ImageSurface* get() const { return surface_.bitmap != nullptr ? &surface_ : nullptr; }
  std::int32_t width() const { return surface_.bitmap != nullptr ? surface_.width : 0; }
  std::int32_t height() const { return surface_.bitmap != nullptr ? surface_.height : 0; }

 private:
  graphics::ImageSurface surface_{};
};

// Copies the image unscaled to (x, y) of the context; nothing for nullptr.
void drawSurface(window::Hdc dc, const graphics::ImageSurface* image, std::int32_t x,
                 std::int32_t y);
// Copies the part of the image from (sourceX, sourceY), width x height, to (x, y).
void drawSurfacePart(window::Hdc dc, const graphics::ImageSurface* image, std::int32_t x,
                     std::int32_t y, std::int32_t sourceX, std::int32_t sourceY,
                     std::int32_t width, std::int32_t height);
// Scales the image into the rectangle, nearest pixel.
void stretchSurface(window::Hdc dc, const graphics::ImageSurface* image, const window::Rect& to);

}  // namespace brevanic::forms
