// Drawing objects: brushes, pens, fonts and bitmaps, each behind a handle that
// deleteObject frees. Colours are 0x00BBGGRR values (ColorRef) as the platform's drawing
// calls take them; on the 5-6-5 surfaces each channel keeps its top bits.
//
// Stock objects and the system-colour brushes are never freed. A bitmap either owns its
// pixels (createCompatibleBitmap) or stands for a surface someone else owns
// (createBitmapOverSurface: the image surfaces of class code, drawn and copied in place).
#pragma once

#include <cstdint>

#include "graphics/image_surface.h"

namespace brevanic::window {

enum class Hgdi : std::uint32_t {};
inline constexpr Hgdi kNoObject{};
using Hbrush = Hgdi;
using Hpen = Hgdi;
using Hfont = Hgdi;
using Hbitmap = Hgdi;

using ColorRef = std::uint32_t;
constexpr ColorRef rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}
// 0x00BBGGRR to the 0xRRGGBB of the graphics core, and back.
constexpr std::uint32_t colorRefToRgb(ColorRef c) {
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
constexpr ColorRef rgbToColorRef(std::uint32_t rgb888) { return colorRefToRgb(rgb888); }

// getStockObject indexes.
inline constexpr std::int32_t WHITE_BRUSH = 0;
inline constexpr std::int32_t LTGRAY_BRUSH = 1;
inline constexpr std::int32_t GRAY_BRUSH = 2;
inline constexpr std::int32_t DKGRAY_BRUSH = 3;
inline constexpr std::int32_t BLACK_BRUSH = 4;
inline constexpr std::int32_t NULL_BRUSH = 5;
inline constexpr std::int32_t WHITE_PEN = 6;
inline constexpr std::int32_t BLACK_PEN = 7;
inline constexpr std::int32_t NULL_PEN = 8;
inline constexpr std::int32_t SYSTEM_FONT = 13;

// Pen styles.
inline constexpr std::int32_t PS_SOLID = 0;
inline constexpr std::int32_t PS_DASH = 1;
inline constexpr std::int32_t PS_NULL = 5;

inline constexpr std::int32_t FW_NORMAL = 400;
inline constexpr std::int32_t FW_BOLD = 700;

// A font request. height < 0: a character height of -height pixels; > 0: a cell height,
// taken as the character height; 0: the system font's. weight 600 and above is bold.
// A face name holding "Courier" or "Mono" asks for the monospace face; any other the
// proportional one.
struct LogFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t weight = FW_NORMAL;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  char16_t faceName[32] = {};
};

// The system font's character height in pixels.
inline constexpr std::int32_t kSystemFontHeight = 14;

Hgdi getStockObject(std::int32_t index);
Hbrush createSolidBrush(ColorRef colour);
Hpen createPen(std::int32_t style, std::int32_t width, ColorRef colour);
Hfont createFontIndirect(const LogFont& font);
// A bitmap of its own, cleared to black; kNoObject when memory is short or a size is out
// of 1..32767.
Hbitmap createCompatibleBitmap(std::int32_t width, std::int32_t height);
// A bitmap over a surface that stays its owner's; the surface must stay where it is while
// the handle is used. The surface records of class code's images live in heap arrays that
// the collector moves, so such a handle lives within the handling of one message the VM
// thread sends (the heap does not move while that thread waits for the answer).
Hbitmap createBitmapOverSurface(graphics::ImageSurface* surface);
// False for a dead handle; stock objects stay (and answer true).
bool deleteObject(Hgdi object);

// The size of a bitmap (0 x 0 for a dead handle).
struct BitmapSize {
  std::int32_t width;
  std::int32_t height;
};
BitmapSize getBitmapSize(Hbitmap bitmap);

}  // namespace brevanic::window
