// Where the text renderer gets its fonts and glyph shapes: a device font per face, style
// and character height, its metrics, and each character's (code point's) advance and 1-bit
// image; a lone surrogate is asked for as itself and has no font's glyph. The
// real source is FreeType over the DejaVu faces (freetype_glyph_source.h); tests use a
// synthetic one. A source belongs to one renderer and is used from one thread at a time.
#pragma once

#include <cstdint>

namespace brevanic::graphics {

// Faces and styles of class code.
inline constexpr std::int32_t kFaceSystem = 0;
inline constexpr std::int32_t kFaceMonospace = 32;
inline constexpr std::int32_t kFaceProportional = 64;
inline constexpr std::int32_t kStyleBold = 1;
inline constexpr std::int32_t kStyleItalic = 2;
inline constexpr std::int32_t kStyleUnderlined = 4;

struct FontMetrics {
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::int32_t leading = 0;  // external leading
};

// A 1-bit canvas: `rows` rows of `stride` bytes, the most significant bit leftmost,
// 1 = ink. A glyph is drawn with its pen at column 0 and its baseline at row `ascent`;
// ink left of column 0 or outside the canvas is dropped.
struct GlyphCanvas {
  std::uint8_t* bits;
  std::int32_t width;
  std::int32_t rows;
  std::int32_t stride;
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The device font for a face, style and character height in pixels; 0 when none can
  // be made (the renderer then measures and draws nothing for it).
  virtual void* openFont(std::int32_t face, std::int32_t style, std::int32_t height) = 0;
  virtual void closeFont(void* font) = 0;
  virtual FontMetrics metrics(void* font) = 0;
  // The advance of character c in whole pixels.
  virtual std::int32_t advance(void* font, char32_t c) = 0;
  // Draws character c into the cleared canvas.
  virtual void draw(void* font, char32_t c, const GlyphCanvas& canvas) = 0;
};

}  // namespace brevanic::graphics
