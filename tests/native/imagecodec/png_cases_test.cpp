// The PNG decoder's own rules on small hand-made files: which chunks are checked and where
// they may stand, the tRNS forms, and the refusals that keep sizes and lengths in bounds.

#include <gtest/gtest.h>

#include <functional>

#include "png_builder.h"
#include "test_host.h"

namespace brevanic::imagecodec::testing {
namespace {

// A 4x2 8-bit palette image: palette index i at pixel (i % 4, i / 4).
const std::vector<uint8_t> paletteRows = {0, 0, 1, 2, 3, 0, 4, 5, 6, 7};
const std::vector<uint8_t> eightColours = {0,   0,  0,  255, 0,   0,   0,  255, 0,   0,   0,  255,
                                           255, 255, 0, 255, 0,   255, 0,  255, 255, 200, 200, 200};

Failure outcome(const std::vector<uint8_t>& bytes, TestHost** keep = nullptr) {
  static std::unique_ptr<TestHost> last;
  last = std::make_unique<TestHost>(bytes);
  if (keep) *keep = last.get();
  try {
    last->decode(decodePng);
  } catch (const GraphicsFailure& e) {
    return e.failure;
  }
  EXPECT_EQ(last->misuse(), "");
  return Failure(-1);
}

constexpr auto kDecoded = Failure(-1);
constexpr auto kMalformed = Failure::kIllegalArgument;
constexpr auto kOutOfMemory = Failure::kOutOfMemory;

PngBuilder paletteImage() { return std::move(PngBuilder().header(4, 2, 8, 3)); }

TEST(PngCases, CrcIsCheckedExceptOnPaletteAndEnd) {
  struct Case { const char* bad; Failure result; } cases[] = {
      {"IHDR", kMalformed}, {"PLTE", kDecoded}, {"IDAT", kMalformed},
      {"tRNS", kMalformed}, {"gAMA", kMalformed}, {"IEND", kDecoded}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    std::string bad = c.bad;
    PngBuilder png;
    png.chunk("IHDR", {0, 0, 0, 4, 0, 0, 0, 2, 8, 3, 0, 0, 0}, bad == "IHDR")
        .chunk("gAMA", {0, 0, 0xB1, 0x8F}, bad == "gAMA")
        .chunk("PLTE", eightColours, bad == "PLTE")
        .chunk("tRNS", {255, 255}, bad == "tRNS");
    png.imageData(paletteRows, 1, "", bad == "IDAT");
    png.chunk("IEND", {}, bad == "IEND");
    EXPECT_EQ(outcome(png.bytes()), c.result);
  }
}

TEST(PngCases, ChunkOrderAndPresence) {
  auto gray = [] { return std::move(PngBuilder().header(4, 2, 8, 0)); };
  const std::vector<uint8_t> grayRows = {0, 1, 2, 3, 4, 0, 5, 6, 7, 8};
  struct Case { const char* what; std::function<std::vector<uint8_t>()> make; Failure result; };
  Case cases[] = {
      {"tRNS before PLTE", [&] { return paletteImage().chunk("tRNS", {0}).chunk("PLTE", eightColours).imageData(paletteRows).end().bytes(); }, kMalformed},
      {"PLTE in a gray image", [&] { return gray().chunk("PLTE", eightColours).imageData(grayRows).end().bytes(); }, kMalformed},
      {"palette image without PLTE", [&] { return paletteImage().imageData(paletteRows).end().bytes(); }, kMalformed},
      {"IDAT split over chunks", [&] { return paletteImage().chunk("PLTE", eightColours).imageData(paletteRows, 3).end().bytes(); }, kDecoded},
      {"chunk between IDATs", [&] { return paletteImage().chunk("PLTE", eightColours).imageData(paletteRows, 2, "tEXt").end().bytes(); }, kMalformed},
      {"second IHDR", [&] { return gray().header(4, 2, 8, 0).imageData(grayRows).end().bytes(); }, kMalformed},
      {"IEND without IDAT", [&] { return gray().end().bytes(); }, kMalformed},
      {"too little image data", [&] { return gray().imageData({0, 1, 2, 3, 4}).end().bytes(); }, kMalformed},
      {"no IEND", [&] { return gray().imageData(grayRows).bytes(); }, kMalformed},
      {"ancillary chunks anywhere", [&] { return gray().chunk("tEXt", {'k', 0, 'v'}).imageData(grayRows).chunk("tIME", {7, 0xD0, 1, 1, 0, 0, 0}).end().bytes(); }, kDecoded},
      {"interlaced 1x1", [&] { return PngBuilder().header(1, 1, 8, 2, 1).imageData({0, 10, 20, 30}).end().bytes(); }, kDecoded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome(c.make()), c.result);
  }
}

TEST(PngCases, SizesBeyondTheSurfaceAreRefusedBeforeAnyAllocation) {
  struct Case { uint32_t width, height; int depth, type; Failure result; } cases[] = {
      {32768, 1, 8, 0, kMalformed}, {1, 32768, 8, 0, kMalformed}, {0, 5, 8, 0, kMalformed},
      {0x80000001u, 1, 8, 0, kMalformed}, {5, 0, 8, 0, kMalformed},
      // Inflated data of 32767 x 32767 RGBA 16-bit pixels needs more than 8 GB.
      {32767, 32767, 16, 6, kOutOfMemory}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    TestHost* host;
    auto bytes = PngBuilder().header(c.width, c.height, c.depth, c.type).imageData({0, 0}).end().bytes();
    EXPECT_EQ(outcome(bytes, &host), c.result);
    if (c.result == kMalformed) {
      EXPECT_EQ(host->allocations(), 0);
    }
  }
}

TEST(PngCases, TransparencyLengthsAreChecked) {
  struct Case { const char* what; int type; std::vector<uint8_t> trns; Failure result; } cases[] = {
      {"palette, one entry per colour", 3, std::vector<uint8_t>(8, 255), kDecoded},
      {"palette, longer than PLTE", 3, std::vector<uint8_t>(9, 255), kMalformed},
      {"palette, 300 entries", 3, std::vector<uint8_t>(300, 0), kMalformed},
      {"gray, one byte", 0, {0}, kMalformed},
      {"gray, six bytes", 0, {0, 0, 0, 0, 0, 0}, kMalformed},
      {"colour, two bytes", 2, {0, 0}, kMalformed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PngBuilder png;
    png.header(4, 2, 8, c.type);
    if (c.type == 3) png.chunk("PLTE", eightColours);
    png.chunk("tRNS", c.trns);
    int rowBytes = c.type == 2 ? 12 : 4;
    png.imageData(std::vector<uint8_t>(size_t(2 * (rowBytes + 1)), 0)).end();
    EXPECT_EQ(outcome(png.bytes()), c.result);
  }
}

TEST(PngCases, PaletteTransparencyGivesColourKeyOrAlphaMask) {
  TestHost* host;
  // Entries 0 and 7 clear, the others opaque: a colour key, no mask.
  ASSERT_EQ(outcome(paletteImage().chunk("PLTE", eightColours).chunk("tRNS", {0, 255, 255, 255, 255, 255, 255, 0})
                        .imageData(paletteRows).end().bytes(), &host), kDecoded);
  EXPECT_EQ(host->flags(), transparencyFlag | colourKeyFlag);
  EXPECT_FALSE(host->hasAlphaMask());
  EXPECT_EQ(host->argb(0, 0) >> 24, 0u);
  EXPECT_EQ(host->argb(3, 1) >> 24, 0u);
  EXPECT_EQ(host->argb(1, 0), 0xFFF80000u);

  ASSERT_EQ(outcome(paletteImage().chunk("PLTE", eightColours).chunk("tRNS", {128, 255, 0})
                        .imageData(paletteRows).end().bytes(), &host), kDecoded);
  EXPECT_EQ(host->flags(), transparencyFlag | semiTransparentFlag);
  EXPECT_TRUE(host->hasAlphaMask());
  EXPECT_EQ(host->argb(0, 0) >> 24, 128u);
  EXPECT_EQ(host->argb(2, 0) >> 24, 0u);
  EXPECT_EQ(host->argb(3, 0) >> 24, 255u);
}

TEST(PngCases, ClearEntryThatSharesAnOpaqueColourMovesAway) {
  // Entry 2 is clear and has entry 0's colour; entry 0's pixels must stay visible.
  std::vector<uint8_t> colours = eightColours;
  colours[6] = colours[7] = colours[8] = 0;
  TestHost* host;
  ASSERT_EQ(outcome(paletteImage().chunk("PLTE", colours).chunk("tRNS", {255, 255, 0})
                        .imageData(paletteRows).end().bytes(), &host), kDecoded);
  EXPECT_EQ(host->argb(0, 0), 0xFF000000u);
  EXPECT_EQ(host->argb(2, 0) >> 24, 0u);
  EXPECT_NE(host->transparentColor(), rgbTo565(0));
}

TEST(PngCases, GrayKeyStaysApartFromItsNeighbours) {
  // Grays 4, 5 and 6 share one 5-6-5 value; only the pixels of 5 are transparent.
  TestHost* host;
  ASSERT_EQ(outcome(PngBuilder().header(3, 1, 8, 0).chunk("tRNS", {0, 5}).imageData({0, 4, 5, 6}).end().bytes(), &host),
            kDecoded);
  EXPECT_EQ(host->argb(0, 0) >> 24, 255u);
  EXPECT_EQ(host->argb(1, 0) >> 24, 0u);
  EXPECT_EQ(host->argb(2, 0) >> 24, 255u);
}

TEST(PngCases, UnknownFilterLeavesTheRowAsItIs) {
  TestHost* host;
  ASSERT_EQ(outcome(PngBuilder().header(2, 1, 8, 0).imageData({7, 40, 80}).end().bytes(), &host), kDecoded);
  EXPECT_EQ(host->argb(0, 0), 0xFF282828u);
  EXPECT_EQ(host->argb(1, 0), 0xFF505050u);
}

}  // namespace
}  // namespace brevanic::imagecodec::testing
