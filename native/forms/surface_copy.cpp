/*
 * Keeps private copies of image surfaces and draws surfaces onto a device context. A SurfaceCopy
 * owns its pixels, passes them on when moved and frees them when destroyed. The drawing functions
 * all go through withImage, which sets up a bitmap and a memory context for one transfer and takes
 * them down again; a null image draws nothing.
 */
#include "forms/surface_copy.h"

#include <cstring>
#include <utility>

#include "window/device_context.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"

namespace brevanic::forms {

SurfaceCopy::SurfaceCopy(const graphics::ImageSurface* image) {
  if (image == nullptr || image->bitmap == nullptr || image->width == 0 || image->height == 0 ||
      !graphics::createBitmap(surface_, image->width, image->height))
    return;
  // Copied row by row, so the two surfaces need not have the same row spacing. A pixel takes two
  // bytes: a width of 100 copies 200 per row.
  for (std::int32_t y = 0; y < image->height; ++y)
    std::memcpy(graphics::surfaceRow(surface_, y), graphics::surfaceRow(*image, y),
                static_cast<std::size_t>(image->width) * 2);
}

SurfaceCopy::~SurfaceCopy() { graphics::deleteBitmap(surface_); }

// The source is left with an empty surface, so the two destructors never free the same bitmap.
SurfaceCopy::SurfaceCopy(SurfaceCopy&& other) noexcept : surface_(std::exchange(other.surface_, {})) {}

SurfaceCopy& SurfaceCopy::operator=(SurfaceCopy&& other) noexcept {
  // Without this test, assigning an object to itself would free the pixels it is about to take.
  if (this != &other) {
    graphics::deleteBitmap(surface_);
    surface_ = std::exchange(other.surface_, {});
  }
  return *this;
}

namespace {

// Runs draw(memory context) with the image selected into a memory context.
template <class Draw>
void withImage(window::Hdc dc, const graphics::ImageSurface* image, Draw draw) {
  if (image == nullptr) return;
  // The local copy gives the call a surface that is not const, and it outlives the bitmap made
  // over it.
  graphics::ImageSurface surface = *image;
  const window::Hbitmap bitmap = window::createBitmapOverSurface(&surface);
  const window::Hdc memory = window::createCompatibleDC(dc);
  const window::Hgdi old = window::selectObject(memory, bitmap);
  draw(memory);
  // Undone in reverse order: the bitmap has to leave the context before it can be deleted.
  window::selectObject(memory, old);
  window::deleteDC(memory);
  window::deleteObject(bitmap);
}

}  // namespace

void drawSurface(window::Hdc dc, const graphics::ImageSurface* image, std::int32_t x,
                 std::int32_t y) {
  // Checked here as well because the image's size is read before withImage could turn a null away.
  if (image != nullptr) drawSurfacePart(dc, image, x, y, 0, 0, image->width, image->height);
}

void drawSurfacePart(window::Hdc dc, const graphics::ImageSurface* image, std::int32_t x,
                     std::int32_t y, std::int32_t sourceX, std::int32_t sourceY,
                     std::int32_t width, std::int32_t height) {
  withImage(dc, image, [&](window::Hdc memory) {
    window::bitBlt(dc, x, y, width, height, memory, sourceX, sourceY, window::SRCCOPY);
  });
}

void stretchSurface(window::Hdc dc, const graphics::ImageSurface* image, const window::Rect& to) {
  withImage(dc, image, [&](window::Hdc memory) {
    window::stretchBlt(dc, to.left, to.top, to.width(), to.height(), memory, 0, 0, image->width,
                       image->height, window::SRCCOPY);
  });
}

}  // namespace brevanic::forms
