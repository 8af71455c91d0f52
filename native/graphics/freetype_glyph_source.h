// The glyph source of the device: FreeType rendering monochrome glyphs of DejaVu Sans
// (system and proportional faces) and DejaVu Sans Mono (monospace), loaded by path from
// a font directory, with hinting by the TrueType interpreter of version 35 fixed at start
// so that the environment cannot change the output.
//
// Height is the em size in pixels. Metrics: ascent = ceil(ascender), descent =
// ceil(-descender) of the hinted size, external leading = the hhea line gap scaled to the
// size and rounded; advances are the hinted advances rounded to whole pixels. Bold and
// italic take the faces' own Bold and Oblique files (emboldened or slanted from the plain
// face when a file is missing); underlined glyphs get the font's underline across their
// advance.
//
// Plain fonts (no style bits) of the heights the build prerasterised (prerasterised_glyphs.h)
// take printable ASCII from that table while the font file is the one it was made from; the
// face is loaded at the first other character. The output is the same either way.
//
// A character the face lacks is taken from the first font of the fallback folder that has
// it: the font files (.ttf, .ttc, .otf; the first face of a collection) anywhere under the
// folder, in the order of their paths, each opened the first time a character is looked
// for in it. A fallback glyph is drawn at the face's size on the face's baseline, emboldened
// or slanted as the style asks; the line's metrics stay the face's. A character no font has,
// a control character (C0, DEL, C1) and a lone surrogate are the face's own (its box for
// the ones it lacks).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/glyph_source.h"

namespace brevanic::graphics {

// Debian's fonts-dejavu-core and fonts-dejavu-extra put the faces here.
inline constexpr const char* kDejaVuDirectory = "/usr/share/fonts/truetype/dejavu";
// Debian's font packages put their files under this folder (fonts-wqy-microhei, which setup
// installs, for Chinese, Japanese and Korean).
inline constexpr const char* kSystemFontFolder = "/usr/share/fonts";

// The fallback folder: BREVANIC_FONTS when set and not empty, else kSystemFontFolder.
std::string fallbackFontFolder();

// What names a font file's content: its size and the checksum adjustment of its "head" table
// (which font tools write anew at any change of the file; a file edited by hand without it
// keeps its identity). False when the file is missing or no font.
struct FontFileIdentity {
  std::uint32_t size = 0;
  std::uint32_t checksumAdjustment = 0;
  friend bool operator==(const FontFileIdentity&, const FontFileIdentity&) = default;
};
bool fontFileIdentity(const std::string& path, FontFileIdentity& identity);

// A glyph as FreeType renders it for a font: 1-bit rows of (width + 7) / 8 bytes, most
// significant bit leftmost, `left` columns right of the pen and `top` rows above the
// baseline; the advance in whole pixels.
struct RenderedGlyph {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t rows = 0;
  std::int32_t advance = 0;
  std::vector<std::uint8_t> bits;
};

class FreeTypeGlyphSource final : public GlyphSource {
 public:
  // prerasterised false: every glyph from FreeType (to compare the table against).
  explicit FreeTypeGlyphSource(std::string fontDirectory = kDejaVuDirectory,
                               std::string fallbackFolder = fallbackFontFolder(),
                               bool prerasterised = true);
  ~FreeTypeGlyphSource() override;
  FreeTypeGlyphSource(const FreeTypeGlyphSource&) = delete;
  FreeTypeGlyphSource& operator=(const FreeTypeGlyphSource&) = delete;

  void* openFont(std::int32_t face, std::int32_t style, std::int32_t height) override;
  void closeFont(void* font) override;
  FontMetrics metrics(void* font) override;
  std::int32_t advance(void* font, char32_t c) override;
  void draw(void* font, char32_t c, const GlyphCanvas& canvas) override;
  // Character c of the font as FreeType renders it; false when it cannot.
  bool render(void* font, char32_t c, RenderedGlyph& glyph);

 private:
  struct Library;
  struct Font;
  // The face that draws c for the font: its own, or a fallback face at its size.
  struct Drawer;
  Drawer drawer(Font& font, char32_t c);
  // The library, made at the first face loaded; false when FreeType cannot start.
  bool library();
  // The font's face, loaded at its first glyph not in the table; false when it cannot be.
  bool face(Font& font);
  // The index of the first fallback file that has c; -1 for none.
  int fallbackFor(char32_t c);

  std::string directory_;
  std::string fallbackFolder_;
  bool prerasterised_;
  std::unique_ptr<Library> library_;
};

}  // namespace brevanic::graphics
