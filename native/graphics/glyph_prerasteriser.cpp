// Writes the table of prerasterised_glyphs.h: the plain DejaVu faces at the character heights
// of the small and the medium and large sizes (text_renderer.h), printable ASCII, as this
// build's FreeType renders them through FreeTypeGlyphSource. A font file that is missing is
// left out of the table.
//
//   glyph_prerasteriser OUTPUT.cpp     (the fonts of kDejaVuDirectory)
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/freetype_glyph_source.h"
#include "graphics/prerasterised_glyphs.h"

namespace {

using namespace brevanic::graphics;

struct Made {
  const char* file;
  std::int32_t face;
};
constexpr Made kFiles[] = {{"DejaVuSans.ttf", kFaceSystem}, {"DejaVuSansMono.ttf", kFaceMonospace}};
constexpr std::int32_t kHeights[] = {14, 16};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: glyph_prerasteriser OUTPUT.cpp\n");
    return 2;
  }
  const std::string directory = kDejaVuDirectory;
  FreeTypeGlyphSource source(directory, "/nonexistent", false);
  std::ostringstream bits, glyphs, fonts;
  std::size_t count = 0;
  for (const Made& made : kFiles) {
    FontFileIdentity identity;
    if (!fontFileIdentity(directory + "/" + made.file, identity)) continue;
    for (std::int32_t height : kHeights) {
      void* font = source.openFont(made.face, 0, height);
      if (font == nullptr) continue;
      const std::string name = "k" + std::to_string(count);
      std::vector<std::uint8_t> ink;
      glyphs << "const PrerasterisedGlyph " << name << "Glyphs[] = {\n";
      for (std::uint16_t c = kFirstPrerasterised; c <= kLastPrerasterised; ++c) {
        RenderedGlyph g;
        if (!source.render(font, c, g)) {
          glyphs << "    {false, 0, 0, 0, 0, 0, 0},\n";
          continue;
        }
        glyphs << "    {true, " << g.left << ", " << g.top << ", " << g.width << ", " << g.rows << ", "
               << g.advance << ", " << ink.size() << "},\n";
        ink.insert(ink.end(), g.bits.begin(), g.bits.end());
      }
      glyphs << "};\n";
      bits << "const std::uint8_t " << name << "Bits[] = {";
      for (std::size_t i = 0; i < ink.size(); ++i) bits << (i % 24 == 0 ? "\n    " : " ") << int(ink[i]) << ",";
      bits << "\n    0};\n";
      const FontMetrics m = source.metrics(font);
      fonts << "    {\"" << made.file << "\", " << height << ", " << identity.size << "u, "
            << identity.checksumAdjustment << "u, {" << m.ascent << ", " << m.descent << ", "
            << m.leading << "}, " << name << "Glyphs, " << name << "Bits},\n";
      source.closeFont(font);
      ++count;
    }
  }
  std::ofstream out(argv[1]);
  out << "// Written by glyph_prerasteriser from the fonts in " << directory << "; do not edit.\n"
      << "#include \"graphics/prerasterised_glyphs.h\"\n\n"
      << "namespace brevanic::graphics {\n\nnamespace {\n\n"
      << bits.str() << glyphs.str();
  if (count == 0) {
    out << "\n}  // namespace\n\nconst PrerasterisedFont* const kPrerasterisedFonts = nullptr;\n";
  } else {
    out << "const PrerasterisedFont kFonts[] = {\n" << fonts.str() << "};\n\n}  // namespace\n\n"
        << "const PrerasterisedFont* const kPrerasterisedFonts = kFonts;\n";
  }
  out << "const std::size_t kPrerasterisedFontCount = " << count << ";\n\n}  // namespace brevanic::graphics\n";
  out.close();
  return out ? 0 : 1;
}
