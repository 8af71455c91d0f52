// PNG decoding for Image2D against PngSuite: the format each kind of file gives, and its
// pixels against libpng's own expansions (the image decoders' reference reader, which turns
// a transparency key into alpha the same way); 16-bit files only by format. Truncated data
// fails as input/output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "libpng_reference.h"
#include "m3g/png_image.h"
#include "m3g_files.h"

using namespace brevanic::m3g;

namespace {

std::string suitePath(const std::string& name) {
  const char* data = std::getenv("BREVANIC_TEST_DATA");
  return std::string(data != nullptr ? data : "tests/data") + "/pngsuite/" + name;
}

}  // namespace

TEST(M3gPng, FormatsAndPixelsOfEveryKind) {
  struct Case {
    const char* file;
    int format;
    bool pixels;
  };
  const Case cases[] = {
      {"basn0g01.png", Image2D::kLuminance, true},       // 1-bit grey: 0 and 255
      {"basn0g04.png", Image2D::kLuminance, true},       // scaled by 17
      {"basi0g08.png", Image2D::kLuminance, true},       // interlaced
      {"tbbn0g04.png", Image2D::kLuminanceAlpha, true},  // grey key becomes alpha
      {"tbwn0g16.png", Image2D::kLuminance, false},      // 16-bit grey: key ignored
      {"tbrn2c08.png", Image2D::kRgba, true},            // RGB key becomes alpha
      {"tbbn2c16.png", Image2D::kRgb, false},            // 16-bit RGB: key ignored
      {"basn3p08.png", Image2D::kRgb, true},             // palette without alpha
      {"tbbn3p08.png", Image2D::kRgba, true},            // palette with alpha entries
      {"basn3p02.png", Image2D::kRgb, true},             // 2-bit palette indices
      {"basn4a08.png", Image2D::kLuminanceAlpha, true},
      {"basn6a08.png", Image2D::kRgba, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto file = m3gtest::readFile(suitePath(c.file));
    ASSERT_FALSE(file.empty());
    Ref<Image2D> image(decodePng(file.data(), file.size()));
    EXPECT_EQ(image->format(), c.format);
    if (!c.pixels) continue;
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    ASSERT_TRUE(brevanic::imagecodec::testing::libpngRead(file, width, height, argb));
    std::vector<std::uint8_t> expected;
    for (std::uint32_t p : argb)
      expected.insert(expected.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                       static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
    ASSERT_EQ(image->width(), width);
    ASSERT_EQ(image->height(), height);
    const auto& actual = image->rgba();
    const bool grey = c.format == Image2D::kLuminance || c.format == Image2D::kLuminanceAlpha;
    int differing = 0;
    for (std::size_t i = 0; i < actual.size(); i += 4) {
      const int channels = grey ? 1 : 3;
      for (int k = 0; k < channels; ++k) differing += actual[i + k] != expected[i + k];
      differing += actual[i + 3] != expected[i + 3];
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(M3gPng, DamagedDataFails) {
  const auto file = m3gtest::readFile(suitePath("basn6a08.png"));
  for (std::size_t cut : {0u, 7u, 8u, 40u, 120u}) {
    SCOPED_TRACE(cut);
    try {
      Ref<Image2D> image(decodePng(file.data(), cut));
      ADD_FAILURE() << "decoded a truncated file";
    } catch (const Failure& f) {
      EXPECT_EQ(f.index, ErrorIndex::kIo);
    }
  }
}
