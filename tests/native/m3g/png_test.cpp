// PNG decoding for Image2D against PngSuite: the format each kind of file gives, and its
// pixels against libpng's own expansions (which turn a transparency key into
// alpha the same way); 16-bit files only by format. Truncated data fails as input/output.
#include <gtest/gtest.h>

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>

#include "m3g/png_image.h"
#include "m3g_files.h"

using namespace brevanic::m3g;

namespace {

std::string suitePath(const std::string& name) {
  const char* shared = std::getenv("BREVANIC_SHARED");
  return std::string(shared != nullptr ? shared : "../shared") + "/data/pngsuite/" + name;
}

// The file decoded to RGBA by libpng's own expansions (palette to RGB, grey up to 8 bits,
// the transparency chunk to alpha), without gamma handling.
std::vector<std::uint8_t> referenceRgba(const std::vector<std::uint8_t>& file, int& width, int& height) {
  struct Reader {
    const std::vector<std::uint8_t>* file;
    std::size_t at;
  } reader{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::uint8_t> rgba;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    std::memcpy(out, r->file->data() + r->at, n);
    r->at += n;
  });
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = &rgba[static_cast<std::size_t>(y) * width * 4];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return rgba;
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
    const auto expected = referenceRgba(file, width, height);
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
