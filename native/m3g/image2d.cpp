/*
 * Holds an image's pixels as four bytes each, red, green, blue, alpha, whatever format the image
 * was created with. Each constructor goes through checkShape, which validates and sizes the
 * buffer, and the two that take pixel data then widen it one pixel at a time through store. Later
 * writes come as bytes in the image's own format or as packed ARGB words, and both raise version_
 * once the pixels are in place.
 */
#include "m3g/image2d.h"

namespace brevanic::m3g {

int Image2D::bytesPerPixel(int format) {
  switch (format) {
    case kAlpha: case kLuminance: return 1;
    case kLuminanceAlpha: return 2;
    case kRgb: return 3;
    case kRgba: return 4;
    default: fail(ErrorIndex::kIllegalArgument);
  }
}

void Image2D::checkShape(int format, int width, int height) {
  // Called only for its check: an unknown format fails here, before any field changes.
  bytesPerPixel(format);
  require(width > 0 && height > 0 && width <= 4096 && height <= 4096);
  format_ = format;
  width_ = width;
  height_ = height;
  // Starts every pixel as opaque white. The cast comes first so that the product is computed in
  // size_t.
  rgba_.assign(static_cast<std::size_t>(width) * height * 4, 255);
}

Image2D::Image2D(int format, int width, int height)
    : Object3D(ClassIndex::kImage2D), mutable_(true) {
  checkShape(format, width, height);
}

Image2D::Image2D(int format, int width, int height, const std::uint8_t* pixels,
                 std::size_t length)
    : Object3D(ClassIndex::kImage2D), mutable_(false) {
  requireObject(pixels);
  // Must precede store, which relies on the format_ and rgba_ set here.
  checkShape(format, width, height);
  const std::size_t bpp = bytesPerPixel(format);
  const std::size_t count = static_cast<std::size_t>(width) * height;
  require(length >= count * bpp);
  for (std::size_t i = 0; i < count; ++i) store(i, pixels + i * bpp);
}

Image2D::Image2D(int format, int width, int height, const std::uint8_t* indices,
                 std::size_t indexLength, const std::uint8_t* palette, std::size_t paletteLength)
    : Object3D(ClassIndex::kImage2D), mutable_(false) {
  requireObject(indices);
  requireObject(palette);
  checkShape(format, width, height);
  const std::size_t bpp = bytesPerPixel(format);
  const std::size_t count = static_cast<std::size_t>(width) * height;
  require(indexLength >= count);
  const std::size_t entries = paletteLength / bpp;
  // A palette under 256 entries must divide evenly: in kRgb, 30 bytes give 10 entries but 31 are
  // refused. From 256 entries up, leftover bytes are ignored, as with 770.
  require(entries >= 256 || paletteLength % bpp == 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = indices[i];
    // An index past the palette's end leaves its pixel opaque white.
    if (entry < entries) store(i, palette + entry * bpp);
  }
}

// `pixel` counts pixels, not bytes; `s` must hold one whole pixel in format_.
void Image2D::store(std::size_t pixel, const std::uint8_t* s) {
  std::uint8_t* d = &rgba_[pixel * 4];
  switch (format_) {
    case kAlpha: d[0] = d[1] = d[2] = 255; d[3] = s[0]; break;
    case kLuminance: d[0] = d[1] = d[2] = s[0]; d[3] = 255; break;
    case kLuminanceAlpha: d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; break;
    case kRgb: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = 255; break;
    default: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = s[3]; break;
  }
}

void Image2D::set(int x, int y, int w, int h, const std::uint8_t* pixels, std::size_t length) {
  require(mutable_, ErrorIndex::kIllegalState);
  requireObject(pixels);
  // Subtracting the size, rather than adding it to x or y, keeps huge arguments from overflowing.
  require(x >= 0 && y >= 0 && w > 0 && h > 0 && x <= width_ - w && y <= height_ - h);
  const std::size_t bpp = bytesPerPixel(format_);
  require(length >= static_cast<std::size_t>(w) * h * bpp);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      store(static_cast<std::size_t>(y + r) * width_ + x + c,
            pixels + (static_cast<std::size_t>(r) * w + c) * bpp);
  ++version_;
}

void Image2D::setArgb(int x, int y, int w, int h, const std::uint32_t* argb,
                      bool alphaFromLuminance) {
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const std::uint32_t p = argb[static_cast<std::size_t>(r) * w + c];
      const std::uint8_t a = p >> 24, red = p >> 16, g = p >> 8, b = p;
      // The weights sum to 65536, so white stays 255 after the shift; pure red gives 76.
      const std::uint8_t l = static_cast<std::uint8_t>((7471 * b + 38470 * g + 19595 * red) >> 16);
      std::uint8_t* d = &rgba_[(static_cast<std::size_t>(y + r) * width_ + x + c) * 4];
      switch (format_) {
        // Only this format heeds alphaFromLuminance.
        case kAlpha: d[0] = d[1] = d[2] = 255; d[3] = alphaFromLuminance ? l : a; break;
        case kLuminance: d[0] = d[1] = d[2] = l; d[3] = 255; break;
        case kLuminanceAlpha: d[0] = d[1] = d[2] = l; d[3] = a; break;
        case kRgb: d[0] = red; d[1] = g; d[2] = b; d[3] = 255; break;
        default: d[0] = red; d[1] = g; d[2] = b; d[3] = a; break;
      }
    }
  ++version_;
}

}  // namespace brevanic::m3g
