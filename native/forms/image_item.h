// The image item: an image, plain or framed as a button (3 pixels of frame, 6 pixels larger
// each way), its window as large as the image; no image leaves no client area. The item
// keeps a copy of the image's pixels, so the class side's image may go while it is shown.
// Alerts show their image with one.
#pragma once

#include <cstdint>

#include "forms/item_window.h"
#include "forms/surface_copy.h"
#include "graphics/image_surface.h"

namespace brevanic::forms {

class NativeImageItem final : public ItemWindow {
 public:
  static constexpr const char* kClassName = "NativeImageItem";

  // A new item at (0, 1000) showing the image (none: nullptr). Null when the window could
  // not be made.
  static NativeImageItem* create(window::Hwnd formWindow, const graphics::ImageSurface* image,
                                 std::int32_t appearance, std::int32_t layout);

  // The image shown from now on (nullptr: none); the window takes its size.
  void setImage(const graphics::ImageSurface* image);
  // Takes new values for reuse from a pool.
  void reset(const graphics::ImageSurface* image, std::int32_t appearance, std::int32_t layout);

  ItemPool pool() const override { return ItemPool::imageItem; }

  std::int32_t imageWidth() const { return copy_.width(); }
  std::int32_t imageHeight() const { return copy_.height(); }

 private:
  NativeImageItem() = default;
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
  void resize();
  void paint();

  std::int32_t appearance_ = 0;
  SurfaceCopy copy_;
};

}  // namespace brevanic::forms
