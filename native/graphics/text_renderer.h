// The text renderer: fonts in 72 slots, glyphs rasterised once into 1-bit images kept in
// 100 records over an 81920-byte store, and text measured and drawn from those images
// into RGB 5-6-5 surfaces with the clip, colour and alpha of a DrawState.
//
// A renderer is single-threaded state: each thread that draws text (the VM thread, the
// UI thread of the native windows) owns its own renderer and glyph source.
//
// Fonts: character height 14 for SIZE_SMALL (8), 16 for SIZE_MEDIUM (0) and SIZE_LARGE
// (16), |size| for a negative size (at most 500). New fonts enter the slot table at the
// front and the oldest created is evicted; a hit does not move a slot. A glyph that finds
// no free record or no room in the store flushes the glyphs of every font.
//
// Text comes as UTF-16 units and is measured and drawn by character (code_points.h): a
// surrogate pair is one glyph, a lone surrogate one missing-glyph box.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/draw_state.h"
#include "graphics/glyph_source.h"

namespace brevanic::graphics {

inline constexpr std::int32_t kSizeMedium = 0;
inline constexpr std::int32_t kSizeSmall = 8;
inline constexpr std::int32_t kSizeLarge = 16;
inline constexpr std::int32_t kMaxCharacterHeight = 500;

// The device font's character height for a class-side size.
std::int32_t characterHeight(std::int32_t size);

struct TextExtent {
  std::int32_t ink;      // max over i of (advances before i + ink width of i)
  std::int32_t advance;  // the sum of the advances
};

class TextRenderer {
 public:
  static constexpr std::size_t kSlots = 72;
  static constexpr std::size_t kGlyphs = 100;
  static constexpr std::size_t kStoreBytes = 81920;
  static constexpr std::uint8_t kNone = 255;

  explicit TextRenderer(std::unique_ptr<GlyphSource> source);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  FontMetrics fontMetrics(std::int32_t face, std::int32_t style, std::int32_t size);
  TextExtent measureChars(std::int32_t face, std::int32_t style, std::int32_t size,
                          const std::uint16_t* chars, std::int32_t count);
  // Draws with the anchor's point at x, y (TOP, BASELINE or BOTTOM with LEFT, HCENTER or
  // RIGHT; the caller has checked the anchor).
  void drawText(const DrawState& st, std::int32_t face, std::int32_t style, std::int32_t size,
                std::int32_t x, std::int32_t y, std::int32_t anchor, const std::uint16_t* chars,
                std::int32_t count);

  // Glyph rows, advance and width are 16-bit and the store offset 32-bit: a 500-pixel
  // font's glyphs and the whole store fit their fields.
  struct GlyphRecord {
    std::uint32_t offset;
    char32_t code;
    std::uint8_t next;  // chain or free list; kNone ends it
    std::uint16_t rows;
    std::uint16_t advance;
    std::uint16_t width;
  };

 private:
  struct FontSlot {
    bool used = false;
    void* font = nullptr;   // 0 when the source had none for it
    std::uint32_t key = 0;  // face | size << 8 | style
    FontMetrics metrics;
    std::int32_t face = 0, style = 0, size = 0;
    std::array<std::uint8_t, 8> chains{};
  };

  FontSlot& selectFont(std::int32_t face, std::int32_t style, std::int32_t size);
  const GlyphRecord& glyph(FontSlot& slot, char32_t c);
  void flushGlyphs();
  void releaseChains(FontSlot& slot);

  std::unique_ptr<GlyphSource> source_;
  std::array<FontSlot, kSlots> slots_{};
  std::array<GlyphRecord, kGlyphs> glyphs_{};
  std::vector<std::uint8_t> store_;
  std::uint8_t freeHead_ = kNone;
  std::uint32_t storeUsed_ = 0;
  std::size_t current_ = kSlots;  // the selected slot; kSlots when none
  std::vector<std::uint8_t> canvas_;  // the rasterising canvas, 1 bit per pixel
  std::int32_t canvasWidth_ = 64;
  std::int32_t canvasRows_ = 32;
};

}  // namespace brevanic::graphics
