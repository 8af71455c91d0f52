// The image surface: the record every image owns, kept in the data of a byte array of the
// image (so the object heap collects it), describing an RGB 5-6-5 bitmap in native memory.
//
// Pixels: 16 bits, red in bits 11-15, green 5-10, blue 0-4; rows top-down, `stride` bytes
// apart. The bitmap is zero-filled native memory, 4-byte aligned; `bitmap` is its handle
// (the allocation itself) and 0 when there is none (never made, or freed).
#pragma once

#include <cstdint>

namespace brevanic::graphics {

// Surface flags.
inline constexpr std::uint16_t kSurfaceBlank = 1;        // allocated blank for a mutable image
inline constexpr std::uint16_t kSurfaceTransparent = 2;  // the image has transparency
inline constexpr std::uint16_t kSurfaceSemiAlpha = 4;    // some alpha lies strictly in 1..254
inline constexpr std::uint16_t kSurfaceColourKey = 8;    // transparency is `transparentColor`
// The platform's own picture of a screen (a canvas's off-screen picture, a game canvas's
// buffer): made for whatever size the screen has, so it is not counted in the image budget.
inline constexpr std::uint16_t kSurfaceScreen = 16;

// The largest width or height of an image: surface fields are 16-bit and class code masks
// sizes to 15 bits. Larger sizes are refused before anything is allocated.
inline constexpr std::int32_t kMaxImageSide = 32767;

struct ImageSurface {
  void* bitmap;            // the bitmap allocation, 0 when none
  std::uint16_t* pixels;   // first pixel of the top row
  std::uint16_t stride;    // bytes per row: (width * 2 + 3) & ~3
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t flags;
  std::uint16_t transparentColor;  // the colour key (valid with kSurfaceColourKey)
};

// Bytes per row of a surface of `width` pixels.
constexpr std::uint32_t surfaceStride(std::uint32_t width) { return (width * 2 + 3) & ~3u; }

// Bitmap bytes of a surface, in 64 bits so that no size can wrap.
constexpr std::uint64_t surfaceBytes(std::uint32_t width, std::uint32_t height) {
  return static_cast<std::uint64_t>(surfaceStride(width)) * height;
}

inline std::uint16_t* surfaceRow(const ImageSurface& s, std::int32_t y) {
  return reinterpret_cast<std::uint16_t*>(reinterpret_cast<std::uint8_t*>(s.pixels) +
                                          static_cast<std::intptr_t>(y) * s.stride);
}

// 0xRRGGBB to 5-6-5: the top 5, 6 and 5 bits of red, green and blue.
constexpr std::uint16_t rgbTo565(std::uint32_t rgb) {
  return static_cast<std::uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) |
                                    ((rgb >> 3) & 0x001F));
}

// 5-6-5 to 0xRRGGBB: each channel at the top of its byte, low bits zero (no replication).
constexpr std::uint32_t rgbFrom565(std::uint16_t p) {
  return ((p & 0xF800u) << 8) | ((p & 0x07E0u) << 5) | ((p & 0x001Fu) << 3);
}

// Creates the bitmap of a surface of width x height (both 1..kMaxImageSide): sets bitmap,
// pixels, stride, width and height; answers false (surface unchanged) when memory is short.
bool createBitmap(ImageSurface& surface, std::int32_t width, std::int32_t height);
// Frees the bitmap (if any) and sets the handle to 0.
void deleteBitmap(ImageSurface& surface);

}  // namespace brevanic::graphics
