// Image2D: an image of one of five formats, kept as RGBA bytes (luminance expanded, a
// missing alpha 255, a missing colour white) so that textures and backgrounds sample one
// layout. Mutable images can be rewritten; immutable ones never change.
#pragma once

#include <cstdint>
#include <vector>

#include "m3g/object3d.h"

namespace brevanic::m3g {

class Image2D : public Object3D {
 public:
  enum Format { kAlpha = 96, kLuminance = 97, kLuminanceAlpha = 98, kRgb = 99, kRgba = 100 };

  // Mutable, opaque white.
  Image2D(int format, int width, int height);
  // Immutable from pixel bytes in the format's layout, rows top-down.
  Image2D(int format, int width, int height, const std::uint8_t* pixels, std::size_t length);
  // Immutable from 8-bit palette indices and a palette in the format's layout.
  Image2D(int format, int width, int height, const std::uint8_t* indices, std::size_t indexLength,
          const std::uint8_t* palette, std::size_t paletteLength);
  Object3D* duplicate() const override { return new Image2D(*this); }

  static int bytesPerPixel(int format);

  int format() const { return format_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool isMutable() const { return mutable_; }
  // Rewrites a rectangle of a mutable image from bytes in the format's layout.
  void set(int x, int y, int width, int height, const std::uint8_t* pixels, std::size_t length);
  // Writes a rectangle from ARGB ints (the binding's copy of an LCDUI image); alphaFromLuminance
  // makes an ALPHA image take the luminance (an opaque mutable source has no alpha of its own).
  void setArgb(int x, int y, int width, int height, const std::uint32_t* argb,
               bool alphaFromLuminance);
  // RGBA bytes, width * height * 4, rows top-down.
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  // Bumped whenever the pixels change (textures keep derived data).
  unsigned version() const { return version_; }

 private:
  void checkShape(int format, int width, int height);
  void store(std::size_t pixel, const std::uint8_t* source);
  int format_, width_, height_;
  bool mutable_;
  std::vector<std::uint8_t> rgba_;
  unsigned version_ = 0;
};

}  // namespace brevanic::m3g
