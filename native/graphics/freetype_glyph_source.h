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
// A character the face lacks is taken from the first font of the fallback folder that has
// it: the font files (.ttf, .ttc, .otf; the first face of a collection) anywhere under the
// folder, in the order of their paths, each opened the first time a character is looked
// for in it. A fallback glyph is drawn at the face's size on the face's baseline, emboldened
// or slanted as the style asks; the line's metrics stay the face's. A character no font has,
// a control character (C0, DEL, C1) and a lone surrogate are the face's own (its box for
// the ones it lacks).
#pragma once

#include <memory>
#include <string>

#include "graphics/glyph_source.h"

namespace brevanic::graphics {

// Debian's fonts-dejavu-core and fonts-dejavu-extra put the faces here.
inline constexpr const char* kDejaVuDirectory = "/usr/share/fonts/truetype/dejavu";
// Debian's font packages put their files under this folder (fonts-wqy-microhei, which setup
// installs, for Chinese, Japanese and Korean).
inline constexpr const char* kSystemFontFolder = "/usr/share/fonts";

// The fallback folder: BREVANIC_FONTS when set and not empty, else kSystemFontFolder.
std::string fallbackFontFolder();

class FreeTypeGlyphSource final : public GlyphSource {
 public:
  explicit FreeTypeGlyphSource(std::string fontDirectory = kDejaVuDirectory,
                               std::string fallbackFolder = fallbackFontFolder());
  ~FreeTypeGlyphSource() override;
  FreeTypeGlyphSource(const FreeTypeGlyphSource&) = delete;
  FreeTypeGlyphSource& operator=(const FreeTypeGlyphSource&) = delete;

  void* openFont(std::int32_t face, std::int32_t style, std::int32_t height) override;
  void closeFont(void* font) override;
  FontMetrics metrics(void* font) override;
  std::int32_t advance(void* font, char32_t c) override;
  void draw(void* font, char32_t c, const GlyphCanvas& canvas) override;

 private:
  struct Library;
  struct Font;
  // The face that draws c for the font: its own, or a fallback face at its size.
  struct Drawer;
  Drawer drawer(Font& font, char32_t c);
  // The index of the first fallback file that has c; -1 for none.
  int fallbackFor(char32_t c);

  std::string directory_;
  std::string fallbackFolder_;
  std::unique_ptr<Library> library_;
};

}  // namespace brevanic::graphics
