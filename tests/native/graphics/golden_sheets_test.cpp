// Reviewed sheets of primitives, text (with a line in scripts from the fallback font) and blits, compared on exact 5-6-5 values
// with their golden PNGs. A mismatch (or a missing golden) writes <name>.actual.png and
// <name>.diff.png (differing pixels in magenta over a dimmed copy) into the working
// directory.
#include <gtest/gtest.h>

#include <string>

#include "canvas.h"
#include "graphics/drawing_primitives.h"
#include "graphics/freetype_glyph_source.h"
#include "graphics/image_blit.h"
#include "graphics/text_renderer.h"
#include "png_files.h"

namespace brevanic::graphics {
namespace {

using testing::Canvas;
using testing::Rgb565Image;

void expectGolden(const std::string& name, const ImageSurface& surface) {
  const Rgb565Image actual = testing::fromSurface(surface);
  Rgb565Image golden;
  const bool found = testing::readPng(std::string(GRAPHICS_GOLDEN_DIR) + "/" + name + ".png", &golden);
  if (found && golden.width == actual.width && golden.height == actual.height &&
      golden.pixels == actual.pixels) {
    return;
  }
  testing::writePng(name + ".actual.png", actual);
  if (found && golden.width == actual.width && golden.height == actual.height) {
    Rgb565Image diff = actual;
    int differing = 0;
    for (std::size_t i = 0; i < diff.pixels.size(); ++i) {
      const bool same = diff.pixels[i] == golden.pixels[i];
      differing += !same;
      diff.pixels[i] = same ? static_cast<std::uint16_t>((actual.pixels[i] >> 1) & 0x7BEF) : 0xF81F;
    }
    testing::writePng(name + ".diff.png", diff);
    ADD_FAILURE() << name << ": " << differing << " pixels differ; see " << name << ".diff.png";
  } else {
    ADD_FAILURE() << name << ": no golden of this size; the sheet is in " << name << ".actual.png";
  }
}

TEST(GoldenSheets, Primitives) {
  Canvas c(200, 150, 0xFFFF);
  auto st = [&](std::uint32_t argb, bool dotted = false) { return c.state(argb, dotted); };
  DrawState s = st(0xFF000000);
  for (int k = 0; k < 8; ++k) drawLine(s, 4, 4 + k * 5, 4 + k * 7, 40);
  s = st(0xFF0000C0, true);
  drawLine(s, 60, 4, 96, 22);
  drawRect(s, 60, 26, 36, 14);
  s = st(0xFFC00000);
  drawRect(s, 100, 4, 20, 12);
  fillRect(s, 124, 4, 20, 12);
  drawRoundRect(s, 148, 4, 40, 24, 16, 12);
  s = st(0xFF008000);
  fillRoundRect(s, 100, 20, 44, 22, 20, 14);
  s = st(0xFF000000);
  drawArc(s, 4, 48, 40, 30, 0, 360);
  drawArc(s, 50, 48, 40, 40, 30, 120);
  drawArc(s, 96, 48, 31, 31, 200, 250);
  s = st(0xFF0060C0);
  fillArc(s, 134, 48, 30, 30, 45, 270);
  fillArc(s, 168, 48, 25, 40, 0, 360);
  s = st(0xFFC06000);
  fillArc(s, 4, 92, 40, 40, 100, 80);
  fillTriangle(s, 50, 96, 90, 110, 60, 140);
  const std::int32_t xs[] = {100, 140, 120, 150, 96};
  const std::int32_t ys[] = {96, 100, 118, 140, 130};
  s = st(0xFF6000A0);
  fillPolygon(s, xs, ys, 5, 0, 0);
  s = st(0x80F00000);  // a translucent colour over what is there
  fillRect(s, 140, 90, 50, 50);
  s = st(0xFF000000, true);
  drawArc(s, 150, 100, 36, 30, 0, 360);
  expectGolden("primitives", c.surface());
}

TEST(GoldenSheets, Text) {
  TextRenderer renderer(std::make_unique<FreeTypeGlyphSource>());
  Canvas c(200, 150, 0xFFFF);
  auto draw = [&](std::uint32_t argb, std::int32_t face, std::int32_t style, std::int32_t size,
                  int x, int y, std::int32_t anchor, const std::u16string& text) {
    renderer.drawText(c.state(argb), face, style, size, x, y, anchor,
                      reinterpret_cast<const std::uint16_t*>(text.data()), static_cast<std::int32_t>(text.size()));
  };
  draw(0xFF000000, kFaceSystem, 0, kSizeSmall, 2, 2, kAnchorTop | kAnchorLeft, u"Small: Hello, World!");
  draw(0xFF000000, kFaceSystem, 0, kSizeMedium, 2, 20, kAnchorTop | kAnchorLeft, u"Medium Äpfel ÷ Ωμέγα");
  draw(0xFFC00000, kFaceProportional, kStyleBold, kSizeLarge, 2, 40, kAnchorTop | kAnchorLeft, u"Bold Large");
  draw(0xFF0000C0, kFaceProportional, kStyleItalic | kStyleUnderlined, kSizeMedium, 2, 60,
       kAnchorTop | kAnchorLeft, u"Italic underlined");
  draw(0xFF006000, kFaceMonospace, 0, kSizeMedium, 2, 80, kAnchorTop | kAnchorLeft, u"mono 0123 {}");
  draw(0xFF000000, kFaceSystem, 0, kSizeSmall, 198, 118, kAnchorBaseline | kAnchorRight, u"right|baseline");
  draw(0xFF000000, kFaceSystem, 0, kSizeSmall, 100, 148, kAnchorBottom | kAnchorHCenter, u"centre|bottom");
  draw(0x80FF0000, kFaceSystem, kStyleBold, -28, 120, 20, kAnchorTop | kAnchorLeft, u"Ag");
  renderer.drawText(c.state(Clip{10, 100, 60, 112}, 0xFF000000), kFaceSystem, 0, kSizeMedium, 4, 98,
                    kAnchorTop | kAnchorLeft, reinterpret_cast<const std::uint16_t*>(u"Clipped text here"), 17);
  expectGolden("text", c.surface());
}

// Latin with Chinese, Japanese and Korean, which DejaVu Sans lacks, from the fallback folder's
// WenQuanYi Micro Hei; U+0F00, which neither font has, is DejaVu's box. The third line holds
// characters beyond the BMP, each one glyph: U+1F600 of DejaVu Sans, U+10400 of the fallback,
// U+20000 of neither (one box), and a low and a high surrogate without partners (a box each).
// text_reference.py renders the same lines with FreeType directly and compares them with this
// sheet's golden.
TEST(GoldenSheets, MixedScripts) {
  TextRenderer renderer(
      std::make_unique<FreeTypeGlyphSource>(kDejaVuDirectory, "/usr/share/fonts/truetype/wqy"));
  Canvas c(240, 60, 0xFFFF);
  const std::u16string beyond = u"a\U0001F600b \U00010400 \U00020000 \xDC00\xD800 c";
  renderer.drawText(c.state(0xFF000000), kFaceSystem, 0, kSizeMedium, 2, 41, kAnchorTop | kAnchorLeft,
                    reinterpret_cast<const std::uint16_t*>(beyond.data()), static_cast<std::int32_t>(beyond.size()));
  const std::u16string line = u"Hello \u4f60\u597d\uff0c\u4e16\u754c \u304b\u306a \ud55c\uae00 \u0f00!";
  const auto* chars = reinterpret_cast<const std::uint16_t*>(line.data());
  const auto count = static_cast<std::int32_t>(line.size());
  renderer.drawText(c.state(0xFF000000), kFaceSystem, 0, kSizeMedium, 2, 1, kAnchorTop | kAnchorLeft, chars, count);
  renderer.drawText(c.state(0xFF000000), kFaceSystem, 0, kSizeSmall, 2, 21, kAnchorTop | kAnchorLeft, chars, count);
  expectGolden("mixed-scripts", c.surface());
  // Widths follow the glyphs drawn: a Chinese character is as wide as the fallback's, not the box.
  const auto* china = reinterpret_cast<const std::uint16_t*>(u"\u4e2d\u6587");
  EXPECT_EQ(renderer.measureChars(kFaceSystem, 0, kSizeMedium, china, 2).advance, 32);
  // A control character stays DejaVu's box, as a character no font has, though the fallback
  // font maps U+0000.
  const std::uint16_t nul = 0, tibetan = 0x0f00;
  EXPECT_EQ(renderer.measureChars(kFaceSystem, 0, kSizeMedium, &nul, 1).advance,
            renderer.measureChars(kFaceSystem, 0, kSizeMedium, &tibetan, 1).advance);
}

TEST(GoldenSheets, Blits) {
  // A 12 x 8 image: colour bands with an arrow-like mark, a half-transparent right part.
  Canvas source(12, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x)
      surfaceRow(source.surface(), y)[x] = rgbTo565(x < 4 ? 0xE00000 : x < 8 ? 0x00A000 : 0x0000E0);
  DrawState mark = source.state(0xFF000000);
  drawLine(mark, 0, 0, 11, 0);
  drawLine(mark, 0, 0, 0, 7);
  fillTriangle(mark, 2, 2, 6, 2, 2, 5);
  std::vector<std::uint8_t> alpha(12 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) alpha[y * 12 + x] = x < 6 ? 255 : x < 9 ? 128 : y % 2 ? 0 : 255;
  Canvas c(200, 100, 0xFFFF);
  DrawState back = c.state(0xFFFFD080);
  fillRect(back, 0, 50, 200, 50);
  const BlitTarget target{&c.surface(), nullptr, Clip{0, 0, 200, 100}};
  for (int t = 0; t < 8; ++t) {
    blit(target, BlitSource{&source.surface(), nullptr}, 6 + t * 24, 6, kAnchorTop | kAnchorLeft, 0, 0, 12, 8, t, true, false);
  }
  source.surface().flags = kSurfaceTransparent | kSurfaceSemiAlpha;
  for (int t = 0; t < 8; ++t) {
    blit(target, BlitSource{&source.surface(), alpha.data()}, 12 + t * 24, 40, kAnchorVCenter | kAnchorHCenter, 1, 1, 10, 6, t, true, false);
  }
  source.surface().flags = kSurfaceTransparent | kSurfaceColourKey;
  source.surface().transparentColor = rgbTo565(0x00A000);
  blit(target, BlitSource{&source.surface(), nullptr}, 196, 96, kAnchorBottom | kAnchorRight, 0, 0, 12, 8, kTransRot90, true, false);
  blit(BlitTarget{&c.surface(), nullptr, Clip{150, 55, 160, 70}}, BlitSource{&source.surface(), nullptr}, 146, 52, 0, 0, 0, 12, 8, 0, true, false);
  std::vector<std::int32_t> argb(40 * 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) argb[y * 40 + x] = static_cast<std::int32_t>((x * 6 + 15) << 24 | 0x2040C0);
  drawRgb(target, argb.data(), static_cast<std::int32_t>(argb.size()), 0, 40, 6, 60, 40, 20, true);
  drawRgb(target, argb.data(), static_cast<std::int32_t>(argb.size()), 19 * 40, -40, 56, 60, 40, 20, false);
  copyArea(c.surface(), Clip{0, 0, 200, 100}, 6, 60, 90, 20, 100, 90, kAnchorLeft | kAnchorBottom);
  expectGolden("blits", c.surface());
}

}  // namespace
}  // namespace brevanic::graphics
