#include "graphics/image_sink.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics_failure.h"
#include "graphics/image_budget.h"
#include "system/property_store.h"
#include "test_image.h"

namespace brevanic::graphics {
namespace {

using testing::TestImage;

// Builds an image of w x h through a sink; the caller fills it through `sink`.
struct Built {
  TestImage image{true};
  ImageSink* sink;
  Built(std::int32_t w, std::int32_t h, bool mask, bool blank = false) {
    sink = makeImageSink(blank, image.owner());
    sink->allocArray(sink, sink->surfaceRecordSize(sink, w, h), false);
    if (mask) sink->allocArray(sink, w * h, true);
    EXPECT_EQ(sink->allocate(sink, w, h, mask), 1);
  }
  ~Built() { sink->release(sink); }
  std::uint16_t px(int x, int y) { return surfaceRow(*image.surface(), y)[x]; }
};

TEST(ImageSurface, StrideAndConversions) {
  EXPECT_EQ(surfaceStride(1), 4u);
  EXPECT_EQ(surfaceStride(2), 4u);
  EXPECT_EQ(surfaceStride(3), 8u);
  EXPECT_EQ(surfaceStride(240), 480u);
  EXPECT_EQ(surfaceBytes(32767, 32767), 65536ull * 32767);
  EXPECT_EQ(rgbTo565(0xFFFFFF), 0xFFFF);
  EXPECT_EQ(rgbTo565(0x123456), 0x11AA);
  EXPECT_EQ(rgbFrom565(0xFFFF), 0xF8FCF8u);  // no bit replication on the way back
  EXPECT_EQ(rgbFrom565(0x11AA), 0x103450u);
}

TEST(ImageSink, BlankImageIsWhiteAndCharged) {
  imageBudget() = ImageBudget{};
  {
    Built b(3, 2, false, true);
    const ImageSurface& s = *b.image.surface();
    EXPECT_EQ(s.stride, 8);
    EXPECT_EQ(s.flags, kSurfaceBlank);
    EXPECT_EQ(b.px(0, 0), 0xFFFF);
    EXPECT_EQ(b.px(2, 1), 0xFFFF);
    EXPECT_EQ(imageBudget().usedBytes, 16u);
    // A blank sink ignores rows.
    const std::uint8_t row[9] = {};
    b.sink->setRowRgb(b.sink, 0, row, nullptr, true);
    EXPECT_EQ(b.px(0, 0), 0xFFFF);
  }
  EXPECT_EQ(imageBudget().usedBytes, 0u);  // the image's finaliser gave it back
}

// A screen's picture is the platform's: the largest screen's is made at the smallest budget,
// leaves the budget as it was, and gives nothing back when it goes.
TEST(ImageSink, AScreensPictureIsNotCharged) {
  system::OPL_os_setProperty("com.vorx.imagebufferlimit", "256K");
  imageBudget() = ImageBudget{};
  chargeImageBudget(1000);  // an image of the MIDlet's
  {
    TestImage image{true};
    ImageSink* sink = makeImageSink(false, image.owner(), true);
    sink->allocArray(sink, sink->surfaceRecordSize(sink, 2048, 2048), false);
    ASSERT_EQ(sink->allocate(sink, 2048, 2048, false), 1);
    sink->release(sink);
    EXPECT_EQ(image.surface()->flags, kSurfaceBlank | kSurfaceScreen);
    EXPECT_EQ(surfaceRow(*image.surface(), 2047)[2047], 0xFFFF);
    EXPECT_EQ(imageBudget().usedBytes, 1000u);
  }
  EXPECT_EQ(imageBudget().usedBytes, 1000u);
  system::OPL_os_setProperty("com.vorx.imagebufferlimit", "");
  imageBudget() = ImageBudget{};
}

TEST(ImageSink, RefusesSizesThatDoNotFitTheSurfaceFields) {
  for (auto [w, h] : {std::pair{32768, 1}, {1, 32768}, {0, 5}, {5, -1}, {70000, 70000}}) {
    TestImage image;
    ImageSink* sink = makeImageSink(false, image.owner());
    sink->allocArray(sink, sink->surfaceRecordSize(sink, 1, 1), false);
    try {
      sink->allocate(sink, w, h, false);
      ADD_FAILURE() << w << "x" << h;
    } catch (const GraphicsFailure& f) {
      EXPECT_EQ(f.failure, Failure::kOutOfMemory);
    }
    EXPECT_EQ(image.surface()->bitmap, nullptr);
    sink->release(sink);
  }
  TestImage none;
  ImageSink* sink = makeImageSink(false, none.owner());
  EXPECT_EQ(sink->allocate(sink, 4, 4, false), 0);  // no record allocated
  sink->release(sink);
}

TEST(ImageSink, RowsFromTriplesPalettesAnd332) {
  Built b(3, 3, false);
  const std::uint8_t rgb[9] = {0xFF, 0, 0, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF};
  b.sink->setRowRgb(b.sink, 0, rgb, nullptr, true);
  EXPECT_EQ(b.px(0, 0), 0xF800);
  EXPECT_EQ(b.px(1, 0), 0x11AA);
  EXPECT_EQ(b.px(2, 0), 0xFFFF);

  // 3-3-2 bytes without a palette: red 7, green 7, blue 3 at the top of each channel.
  const std::uint8_t rgb332[3] = {0xE0, 0x1C, 0x03};
  b.sink->setRowIndexed(b.sink, 1, rgb332);
  EXPECT_EQ(b.px(0, 1), rgbTo565(0xE00000));
  EXPECT_EQ(b.px(1, 1), rgbTo565(0x00E000));
  EXPECT_EQ(b.px(2, 1), rgbTo565(0x0000C0));

  // A short palette: indices past it read black; the keyed entry writes the colour key.
  const std::uint32_t palette[2] = {0x00FF00, 0x0000FF};
  b.sink->setPalette(b.sink, palette, 2);
  b.sink->setTransparentColor(b.sink, 0x0000FF, 1);
  const std::uint8_t indices[3] = {0, 1, 200};
  b.sink->setRowIndexed(b.sink, 2, indices);
  EXPECT_EQ(b.px(0, 2), 0x07E0);
  EXPECT_EQ(b.px(1, 2), 0x001F);
  EXPECT_EQ(b.px(2, 2), 0x0000);
  EXPECT_EQ(b.image.surface()->flags, kSurfaceTransparent | kSurfaceColourKey);

  // Rows outside the surface are ignored.
  b.sink->setRowRgb(b.sink, 3, rgb, nullptr, true);
  b.sink->setRowRgb(b.sink, -1, rgb, nullptr, true);

  // A span at an offset keeps the rest of the row.
  const std::uint8_t span[4] = {0, 0, 0, 0};
  b.sink->setSpanIndexed(b.sink, 0, 2, span, 4);
  EXPECT_EQ(b.px(1, 0), 0x11AA);
  EXPECT_EQ(b.px(2, 0), 0x07E0);
}

TEST(ImageSink, ArgbAlphaClassification) {
  struct Case {
    std::vector<std::uint32_t> alphas;
    std::uint16_t flags;
    bool keepsMask;
  } cases[] = {
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0, false},
      {{0xFF, 0x80, 0xFF, 0xFF}, kSurfaceTransparent | kSurfaceSemiAlpha, true},
      {{0x00, 0xFF, 0xFF, 0xFF}, kSurfaceTransparent, true},
      {{0x00, 0x01, 0xFE, 0xFF}, kSurfaceTransparent | kSurfaceSemiAlpha, true},
  };
  for (const Case& c : cases) {
    Built b(2, 2, true);
    std::vector<std::int32_t> argb;
    for (std::uint32_t a : c.alphas) argb.push_back(static_cast<std::int32_t>(a << 24 | 0x00FF00));
    b.sink->setArgb(b.sink, argb.data(), 2, 2, true);
    EXPECT_EQ(b.image.surface()->flags, c.flags);
    EXPECT_EQ(b.image.alpha() != nullptr, c.keepsMask);
    if (c.keepsMask) {
      EXPECT_EQ(b.image.alpha()[1], c.alphas[1]);
    }
    EXPECT_EQ(b.px(1, 1), 0x07E0);
  }
  Built plain(1, 1, false);
  const std::int32_t half = 0x7F0000FF;
  plain.sink->setArgb(plain.sink, &half, 1, 1, false);
  EXPECT_EQ(plain.image.surface()->flags, 0);
  EXPECT_EQ(plain.px(0, 0), 0x001F);
}

TEST(ImageSink, FinishSettlesFlagsFromTheMask) {
  struct Case {
    std::vector<std::uint8_t> mask;
    std::uint16_t flags;
    bool keepsMask;
  } cases[] = {
      {{255, 255}, 0, false},
      {{0, 255}, kSurfaceTransparent, true},
      {{0, 128}, kSurfaceTransparent | kSurfaceSemiAlpha, true},
      {{255, 7}, kSurfaceTransparent | kSurfaceSemiAlpha, true},
  };
  for (const Case& c : cases) {
    Built b(2, 1, true);
    const std::uint8_t rgb[6] = {};
    b.sink->setRowRgb(b.sink, 0, rgb, c.mask.data(), true);
    b.sink->finish(b.sink);
    EXPECT_EQ(b.image.surface()->flags, c.flags);
    EXPECT_EQ(b.image.alpha() != nullptr, c.keepsMask);
  }
}

TEST(ImageSink, CopyFromAndRegionKeepTransparency) {
  auto source = TestImage::make(10, 20, true);
  ImageSurface& s = *source->surface();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) surfaceRow(s, y)[x] = static_cast<std::uint16_t>(y * 10 + x);
  for (int i = 0; i < 200; ++i) source->alpha()[i] = static_cast<std::uint8_t>(i);
  s.flags = kSurfaceTransparent | kSurfaceSemiAlpha;

  Built copy(10, 20, false);
  copy.sink->copyFrom(copy.sink, &s);
  EXPECT_EQ(copy.px(9, 19), 199);
  EXPECT_EQ(copy.image.surface()->flags, kSurfaceTransparent | kSurfaceSemiAlpha);

  // Rotating the 10 x 20 region by 90 degrees makes a 20 x 10 image: the source's bottom
  // left pixel lands top left, its alpha with it.
  Built region(20, 10, true);
  region.sink->drawRegion(region.sink, &s, source->alpha(), 0, 0, 10, 20, 5);
  EXPECT_EQ(region.px(0, 0), 190);
  EXPECT_EQ(region.px(19, 0), 0);
  EXPECT_EQ(region.px(0, 9), 199);
  EXPECT_EQ(region.image.alpha()[0], 190);
  EXPECT_EQ(region.image.surface()->flags, kSurfaceTransparent | kSurfaceSemiAlpha);
}

}  // namespace
}  // namespace brevanic::graphics
