#include "graphics/text_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "graphics/freetype_glyph_source.h"
#include "graphics/prerasterised_glyphs.h"

namespace brevanic::graphics {
namespace {

using testing::boundsOf;
using testing::Box;
using testing::Canvas;

// Every glyph is a solid box: ink width 1 + c % 7 (40 more from U+1000 on), advance one
// more, as tall as the font (ascent = height / 2 + 1, descent = height / 4). Counts what
// the renderer asks for.
std::int32_t inkWidth(char32_t c) { return static_cast<std::int32_t>(1 + c % 7 + (c >= 0x1000 ? 40 : 0)); }

struct BoxLog {
  std::vector<std::int32_t> opened;  // heights
  std::vector<std::int32_t> closed;
  std::vector<char32_t> drawn;
};

class BoxSource final : public GlyphSource {
 public:
  explicit BoxSource(BoxLog& log) : log_(log) {}
  void* openFont(std::int32_t, std::int32_t, std::int32_t height) override {
    log_.opened.push_back(height);
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(height));
  }
  void closeFont(void* font) override {
    log_.closed.push_back(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(font)));
  }
  FontMetrics metrics(void* font) override {
    const auto h = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(font));
    return FontMetrics{h / 2 + 1, h / 4, 1};
  }
  std::int32_t advance(void*, char32_t c) override { return c == ' ' ? 4 : inkWidth(c) + 1; }
  void draw(void* font, char32_t c, const GlyphCanvas& canvas) override {
    log_.drawn.push_back(c);
    if (c == ' ') return;
    const FontMetrics m = metrics(font);
    for (std::int32_t y = 0; y < m.ascent + m.descent && y < canvas.rows; ++y)
      for (std::int32_t x = 0; x < inkWidth(c) && x < canvas.width; ++x)
        canvas.bits[y * canvas.stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }

 private:
  BoxLog& log_;
};

std::vector<std::uint16_t> text(const std::string& s) { return std::vector<std::uint16_t>(s.begin(), s.end()); }

TEST(TextRenderer, CharacterHeights) {
  const struct {
    std::int32_t size, height;
  } cases[] = {{kSizeSmall, 14}, {kSizeMedium, 16}, {kSizeLarge, 16}, {-20, 20}, {-500, 500}, {-600, 500}};
  for (const auto& c : cases) EXPECT_EQ(characterHeight(c.size), c.height) << c.size;
}

TEST(TextRenderer, OldestCreatedFontIsEvicted) {
  BoxLog log;
  TextRenderer renderer(std::make_unique<BoxSource>(log));
  for (int n = 1; n <= 72; ++n) renderer.fontMetrics(0, 0, -n);
  renderer.fontMetrics(0, 0, -1);  // a hit: opens nothing and moves nothing
  EXPECT_EQ(log.opened.size(), 72u);
  EXPECT_TRUE(log.closed.empty());
  renderer.fontMetrics(0, 0, -73);
  EXPECT_EQ(log.closed, std::vector<std::int32_t>{1});
  renderer.fontMetrics(0, 0, -2);  // still there
  EXPECT_EQ(log.opened.size(), 73u);
  renderer.fontMetrics(0, 0, -1);  // made again, evicting the next oldest
  EXPECT_EQ(log.closed, (std::vector<std::int32_t>{1, 2}));
  // Face, style and size are all part of a font's identity.
  renderer.fontMetrics(32, 0, -1);
  renderer.fontMetrics(0, 1, -1);
  EXPECT_EQ(log.opened.size(), 76u);
}

TEST(TextRenderer, GlyphsRasteriseOnceUntilTheCacheFlushes) {
  BoxLog log;
  TextRenderer renderer(std::make_unique<BoxSource>(log));
  std::vector<std::uint16_t> hundred;
  for (std::uint16_t c = 0x100; c < 0x100 + 100; ++c) hundred.push_back(c);
  renderer.measureChars(0, 0, 0, hundred.data(), 100);
  renderer.measureChars(0, 0, 0, hundred.data(), 100);
  EXPECT_EQ(log.drawn.size(), 100u);
  // The same character of another font is another glyph; the 101st flushes every font.
  renderer.measureChars(0, 1, 0, hundred.data(), 1);
  EXPECT_EQ(log.drawn.size(), 101u);
  renderer.measureChars(0, 0, 0, hundred.data() + 1, 1);
  EXPECT_EQ(log.drawn.size(), 102u);
  renderer.measureChars(0, 0, 0, hundred.data(), 1);
  EXPECT_EQ(log.drawn.size(), 103u);
}

TEST(TextRenderer, FullStoreFlushes) {
  BoxLog log;
  TextRenderer renderer(std::make_unique<BoxSource>(log));
  // At 500 pixels (376 rows) a glyph 41 to 47 pixels wide takes 376 * 6 bytes: the store
  // holds 36 of them, far fewer than the records.
  std::vector<std::uint16_t> wide;
  for (std::uint16_t c = 0x1000; c < 0x1000 + 37; ++c) wide.push_back(c);
  renderer.measureChars(0, 0, -500, wide.data(), 36);
  renderer.measureChars(0, 0, -500, wide.data(), 1);
  EXPECT_EQ(log.drawn.size(), 36u);
  renderer.measureChars(0, 0, -500, wide.data() + 36, 1);  // does not fit: flush
  renderer.measureChars(0, 0, -500, wide.data(), 1);
  EXPECT_EQ(log.drawn.size(), 38u);
}

TEST(TextRenderer, MeasuresInkAndAdvance) {
  BoxLog log;
  TextRenderer renderer(std::make_unique<BoxSource>(log));
  const auto ab = text("ab");  // 'a' = 97: ink 7, advance 8; 'b': ink 1, advance 2
  EXPECT_EQ(renderer.measureChars(0, 0, 0, ab.data(), 2).advance, 10);
  EXPECT_EQ(renderer.measureChars(0, 0, 0, ab.data(), 2).ink, 9);
  const auto ba = text("ba");
  EXPECT_EQ(renderer.measureChars(0, 0, 0, ba.data(), 2).ink, 9);
  const auto space = text(" ");
  EXPECT_EQ(renderer.measureChars(0, 0, 0, space.data(), 1).ink, 4);  // no ink: the advance
  EXPECT_EQ(renderer.measureChars(0, 0, 0, nullptr, 0).advance, 0);
}

// Text is walked by character: the code points below are what Python's str holds for the
// same UTF-16 units (decoded with "surrogatepass", which keeps a lone surrogate as itself).
// Each character is asked of the source once, measured once and drawn once.
TEST(TextRenderer, WalksCharactersNotUnits) {
  const struct {
    std::u16string units;
    std::int32_t count;  // units given, as drawSubstring's range cuts them
    std::vector<char32_t> characters;
  } cases[] = {
      {u"ab", 2, {U'a', U'b'}},
      {u"\U0001F600", 2, {0x1F600}},
      {u"a\U0001F600b", 2, {U'a', 0xD83D}},                 // the range cuts the pair: a lone high
      {u"a\U0001F600b", 4, {U'a', 0x1F600, U'b'}},
      {u"\xDE00" u"a", 2, {0xDE00, U'a'}},                      // a lone low
      {u"\xDE00\xD83D", 2, {0xDE00, 0xD83D}},                // low before high: two lone halves
      {u"\xD83D\U0001F600", 3, {0xD83D, 0x1F600}},
      {u"\U0001D400\U00020000", 4, {0x1D400, 0x20000}},
  };
  for (const auto& c : cases) {
    BoxLog log;
    TextRenderer renderer(std::make_unique<BoxSource>(log));
    const auto* units = reinterpret_cast<const std::uint16_t*>(c.units.data());
    std::int32_t advance = 0, ink = 0;
    for (char32_t ch : c.characters) {
      ink = advance + inkWidth(ch);
      advance += inkWidth(ch) + 1;
    }
    const TextExtent extent = renderer.measureChars(0, 0, 0, units, c.count);
    EXPECT_EQ(log.drawn, c.characters) << c.units.size() << "/" << c.count;
    EXPECT_EQ(extent.advance, advance) << c.units.size() << "/" << c.count;
    EXPECT_EQ(extent.ink, ink) << c.units.size() << "/" << c.count;
    Canvas canvas(400, 16);
    renderer.drawText(canvas.state(), 0, 0, 0, 0, 0, kAnchorTop | kAnchorLeft, units, c.count);
    EXPECT_EQ(boundsOf(canvas.drawn()).right, ink - 1) << c.units.size() << "/" << c.count;
    EXPECT_EQ(log.drawn.size(), c.characters.size());  // drawn from the glyphs measured
  }
}

TEST(TextRenderer, AnchorsPlaceTheInk) {
  BoxLog log;
  TextRenderer renderer(std::make_unique<BoxSource>(log));
  const auto a = text("a");  // ink 7 wide, 9 + 4 = 13 rows at height 16 (ascent 9)
  const struct {
    std::int32_t anchor;
    Box box;
  } cases[] = {
      {kAnchorTop | kAnchorLeft, {20, 20, 26, 32}},
      {kAnchorTop | kAnchorRight, {13, 20, 19, 32}},  // the last ink pixel just left of x
      {kAnchorTop | kAnchorHCenter, {17, 20, 23, 32}},
      {kAnchorBaseline | kAnchorLeft, {20, 11, 26, 23}},
      {kAnchorBottom | kAnchorLeft, {20, 7, 26, 19}},
  };
  for (const auto& c : cases) {
    Canvas canvas(48, 48);
    renderer.drawText(canvas.state(), 0, 0, 0, 20, 20, c.anchor, a.data(), 1);
    EXPECT_EQ(boundsOf(canvas.drawn()), c.box) << c.anchor;
  }
}

TEST(TextRenderer, ClipStopsDrawingAndRasterising) {
  BoxLog log;
  TextRenderer renderer(std::make_unique<BoxSource>(log));
  const auto s = text("abcdefghij");
  Canvas canvas(64, 32);
  renderer.drawText(canvas.state(Clip{3, 4, 14, 10}), 0, 0, 0, 0, 0, kAnchorTop | kAnchorLeft,
                    s.data(), 10);
  for (auto [x, y] : canvas.drawn()) EXPECT_TRUE(Clip({3, 4, 14, 10}).contains(x, y));
  EXPECT_EQ(boundsOf(canvas.drawn()), (Box{3, 4, 13, 9}));
  // 'a' advances 8, 'b' 2, 'c' 3: the pen reaches 14 after "abcd"; nothing past it.
  EXPECT_EQ(log.drawn, std::vector<char32_t>({U'a', U'b', U'c', U'd'}));
}

TEST(TextRenderer, BlendsBelowFullAlpha) {
  BoxLog log;
  TextRenderer renderer(std::make_unique<BoxSource>(log));
  const auto a = text("a");
  Canvas canvas(16, 16, 0xFFFF);
  renderer.drawText(canvas.state(0x80F80000), 0, 0, 0, 0, 0, 0, a.data(), 1);
  EXPECT_EQ(canvas.at(0, 0), blend565(0xFFFF, 0xF800, 16));
  EXPECT_EQ(canvas.at(7, 0), 0xFFFF);
}

// The device faces at the sizes class code uses: changes when the font files or
// FreeType change, which is when text layout changes for users too.
TEST(FreeTypeGlyphSource, PinnedMetrics) {
  TextRenderer renderer(std::make_unique<FreeTypeGlyphSource>());
  const auto hello = text("Hello");
  const auto w = text("W");
  const auto i = text("i");
  const struct {
    std::int32_t face, style, size;
    FontMetrics metrics;
    std::int32_t hello, w, i;
  } cases[] = {
      {kFaceSystem, 0, kSizeSmall, {13, 4, 0}, 34, 13, 3},
      {kFaceSystem, 0, kSizeMedium, {15, 4, 0}, 37, 17, 3},
      {kFaceProportional, kStyleBold, kSizeMedium, {15, 4, 0}, 42, 18, 4},
      {kFaceProportional, kStyleItalic, kSizeLarge, {15, 4, 0}, 37, 16, 3},
      {kFaceMonospace, 0, kSizeSmall, {13, 4, 0}, 40, 8, 8},
      {kFaceMonospace, 0, kSizeMedium, {15, 4, 0}, 50, 10, 10},
      {kFaceSystem, 0, -30, {28, 8, 0}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const FontMetrics m = renderer.fontMetrics(c.face, c.style, c.size);
    EXPECT_EQ(m.ascent, c.metrics.ascent) << c.face << "/" << c.style << "/" << c.size;
    EXPECT_EQ(m.descent, c.metrics.descent) << c.face << "/" << c.style << "/" << c.size;
    EXPECT_EQ(m.leading, c.metrics.leading) << c.face << "/" << c.style << "/" << c.size;
    if (c.hello == 0) continue;
    EXPECT_EQ(renderer.measureChars(c.face, c.style, c.size, hello.data(), 5).advance, c.hello);
    EXPECT_EQ(renderer.measureChars(c.face, c.style, c.size, w.data(), 1).advance, c.w);
    EXPECT_EQ(renderer.measureChars(c.face, c.style, c.size, i.data(), 1).advance, c.i);
  }
}

// Characters beyond the BMP at 16 px, against FreeType's own hinted advances of the same
// fonts: DejaVu Sans draws U+1F600 (17), the fallback DejaVu Math TeX Gyre U+1D400 (15); no
// font has U+20000, which is DejaVu's box (10) once, as is each lone surrogate.
TEST(FreeTypeGlyphSource, ACharacterBeyondTheBmpIsOneGlyph) {
  TextRenderer renderer(std::make_unique<FreeTypeGlyphSource>());
  const struct {
    std::u16string text;
    std::int32_t advance;
  } cases[] = {
      {u"\U0001F600", 17}, {u"\U0001D400", 15}, {u"\U00020000", 10}, {u"\xD83D", 10},
      {u"\xDE00", 10},      {u"a\xD83D", 19},    {u"\xDE00\xD83D", 20}, {u"a\U0001F600b", 9 + 17 + 10},
  };
  const auto draw = [&](const std::u16string& text) {
    Canvas canvas(64, 20);
    renderer.drawText(canvas.state(), kFaceSystem, 0, kSizeMedium, 0, 0, kAnchorTop | kAnchorLeft,
                      reinterpret_cast<const std::uint16_t*>(text.data()), static_cast<std::int32_t>(text.size()));
    return canvas.drawn();
  };
  for (const auto& c : cases) {
    const auto* units = reinterpret_cast<const std::uint16_t*>(c.text.data());
    const auto count = static_cast<std::int32_t>(c.text.size());
    EXPECT_EQ(renderer.measureChars(kFaceSystem, 0, kSizeMedium, units, count).advance, c.advance)
        << static_cast<std::uint32_t>(c.text[0]);
    const auto ink = draw(c.text);
    ASSERT_FALSE(ink.empty()) << static_cast<std::uint32_t>(c.text[0]);
    EXPECT_LT(boundsOf(ink).right, c.advance) << static_cast<std::uint32_t>(c.text[0]);
  }
  // One box, the same as a lone surrogate's; the emoji is its own glyph.
  EXPECT_EQ(draw(u"\U00020000"), draw(u"\xD83D"));
  EXPECT_EQ(draw(u"\xDE00"), draw(u"\xD83D"));
  EXPECT_NE(draw(u"\U0001F600"), draw(u"\xD83D"));
}

TEST(FreeTypeGlyphSource, MissingFontsMeasureNothing) {
  TextRenderer renderer(std::make_unique<FreeTypeGlyphSource>("/nonexistent"));
  const auto hello = text("Hello");
  EXPECT_EQ(renderer.fontMetrics(0, 0, 0).ascent, 0);
  EXPECT_EQ(renderer.measureChars(0, 0, 0, hello.data(), 5).advance, 0);
  Canvas canvas(8, 8);
  renderer.drawText(canvas.state(), 0, 0, 0, 0, 0, 0, hello.data(), 5);
  EXPECT_TRUE(canvas.drawn().empty());
}

// Every glyph of a source against one that renders all through FreeType, over the given
// faces and heights: metrics, advances and the ink in canvases narrow enough to cut glyphs off
// and wide enough to hold them.
void expectSameGlyphs(FreeTypeGlyphSource& source, FreeTypeGlyphSource& freeType, std::int32_t face,
                      std::int32_t height) {
  void* a = source.openFont(face, 0, height);
  void* b = freeType.openFont(face, 0, height);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const FontMetrics ma = source.metrics(a), mb = freeType.metrics(b);
  EXPECT_EQ(ma.ascent, mb.ascent);
  EXPECT_EQ(ma.descent, mb.descent);
  EXPECT_EQ(ma.leading, mb.leading);
  for (std::uint16_t c : std::initializer_list<std::uint16_t>{0x1F, ' ', '!', '0', '9', 'A', 'M', 'W', 'g', 'j',
                                                             'y', '|', '~', 0x7F, 0xE9, 0x4E2D}) {
    EXPECT_EQ(source.advance(a, c), freeType.advance(b, c)) << face << "/" << height << " " << c;
    for (std::int32_t width : {8, 12, 64}) {
      const std::int32_t stride = ((width + 7) / 8 + 3) & ~3, rows = mb.ascent + mb.descent;
      std::vector<std::uint8_t> inkA(std::size_t(stride * rows)), inkB(inkA.size());
      source.draw(a, c, GlyphCanvas{inkA.data(), width, rows, stride});
      freeType.draw(b, c, GlyphCanvas{inkB.data(), width, rows, stride});
      EXPECT_EQ(inkA, inkB) << face << "/" << height << " " << c << " in " << width;
    }
  }
  source.closeFont(a);
  freeType.closeFont(b);
}

// The build's table draws as FreeType does, and it is built whenever the fonts are there.
TEST(FreeTypeGlyphSource, PrerasterisedGlyphsAreFreeTypes) {
  if (!std::filesystem::exists(std::string(kDejaVuDirectory) + "/DejaVuSans.ttf")) GTEST_SKIP();
  EXPECT_EQ(kPrerasterisedFontCount, 4u);
  FreeTypeGlyphSource source, freeType(kDejaVuDirectory, fallbackFontFolder(), false);
  for (std::int32_t face : {kFaceSystem, kFaceProportional, kFaceMonospace})
    for (std::int32_t height : {14, 16, 15}) expectSameGlyphs(source, freeType, face, height);
}

// A font file other than the one the table was made from is rendered, not looked up: here
// the monospaced file under the proportional face's name.
TEST(FreeTypeGlyphSource, AnotherFontFileIsNotTakenFromTheTable) {
  const std::string mono = std::string(kDejaVuDirectory) + "/DejaVuSansMono.ttf";
  if (!std::filesystem::exists(mono)) GTEST_SKIP();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("glyphs." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(mono, folder / "DejaVuSans.ttf", std::filesystem::copy_options::overwrite_existing);
  FreeTypeGlyphSource source(folder.string()), freeType(folder.string(), fallbackFontFolder(), false);
  expectSameGlyphs(source, freeType, kFaceSystem, 16);
  void* font = source.openFont(kFaceSystem, 0, 16);
  EXPECT_EQ(source.advance(font, 'i'), 10);  // the monospaced advance, where the table has 3
  source.closeFont(font);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace brevanic::graphics
