// Glyphs of the plain DejaVu faces at the default heights, rasterised when the runtime is
// built by the FreeType of the build (tools: glyph_prerasteriser) so that text in printable
// ASCII draws without loading a face: the start of the runtime then runs no font code at all.
// Each font names the file it was made from by its size and the checksum adjustment of its
// "head" table; a file that differs is loaded and rasterised as usual.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/glyph_source.h"

namespace brevanic::graphics {

inline constexpr std::uint16_t kFirstPrerasterised = 0x20;
inline constexpr std::uint16_t kLastPrerasterised = 0x7E;
inline constexpr std::size_t kPrerasterisedCharacters = kLastPrerasterised - kFirstPrerasterised + 1;

// A glyph as FreeType renders it: its 1-bit image of `rows` rows of (width + 7) / 8 bytes at
// `offset` in its font's bits, most significant bit leftmost, placed `left` columns right of
// the pen and `top` rows above the baseline, and the advance in whole pixels.
struct PrerasterisedGlyph {
  bool present;  // false: FreeType had none, the face is loaded for it
  std::int16_t left;
  std::int16_t top;
  std::uint16_t width;
  std::uint16_t rows;
  std::int32_t advance;
  std::uint32_t offset;
};

struct PrerasterisedFont {
  const char* file;  // in the font directory
  std::int32_t height;
  std::uint32_t fileSize;
  std::uint32_t checksumAdjustment;
  FontMetrics metrics;
  const PrerasterisedGlyph* glyphs;  // kPrerasterisedCharacters, from kFirstPrerasterised
  const std::uint8_t* bits;
};

// The build's table (a generated source; the prerasteriser itself links an empty one).
extern const PrerasterisedFont* const kPrerasterisedFonts;
extern const std::size_t kPrerasterisedFontCount;

}  // namespace brevanic::graphics
