// The PNG of the screen maps back to the exact 5-6-5 value of every pixel.
#include <gtest/gtest.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/png_snapshot.h"

namespace brevanic::display {
namespace {

// Pixels are packed three bytes each, row after row without padding. An image that could not be
// opened keeps 0 x 0 and no bytes.
struct Rgb {
  std::int32_t width = 0, height = 0;
  std::vector<std::uint8_t> bytes;
};

Rgb readPng(const std::string& path) {
  Rgb image;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports a decoding error by jumping back here with a non-zero value. The block is then
  // left and control goes on to the clean-up below, so the structures and the file are released on
  // both paths.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png_get_bit_depth(png, info), 8);
    image.width = static_cast<std::int32_t>(png_get_image_width(png, info));
    image.height = static_cast<std::int32_t>(png_get_image_height(png, info));
    image.bytes.resize(std::size_t(image.width) * image.height * 3);
    for (std::int32_t y = 0; y < image.height; ++y)
      png_read_row(png, image.bytes.data() + std::size_t(y) * image.width * 3, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return image;
}

TEST(PngSnapshot, EveryColourComesBackExactly) {
  // 256 x 256 pixels hold each of the 65536 values once.
  graphics::ImageSurface surface{};
  ASSERT_TRUE(graphics::createBitmap(surface, 256, 256));
  // Pixel i in row order holds the value i, so the index alone is the expected answer when reading
  // back.
  for (std::int32_t y = 0; y < 256; ++y)
    for (std::int32_t x = 0; x < 256; ++x)
      graphics::surfaceRow(surface, y)[x] = static_cast<std::uint16_t>(y * 256 + x);
  const std::string path = ::testing::TempDir() + "every-colour.png";
  ASSERT_EQ(writePng(surface, path), "");
  const Rgb image = readPng(path);
  // The sizes are asserted before the loop indexes the bytes; an image that failed to load stops
  // here.
  ASSERT_EQ(image.width, 256);
  ASSERT_EQ(image.height, 256);
  for (std::size_t i = 0; i < 65536; ++i) {
    const std::uint8_t* p = &image.bytes[3 * i];
    ASSERT_EQ(p[0] & 7, 0) << i;  // the low bits stay zero: shifted, not replicated
    ASSERT_EQ(p[1] & 3, 0) << i;
    ASSERT_EQ(p[2] & 7, 0) << i;
    // Puts the 5, 6 and 5 high bits together again. For 0xF81F the bytes are 248, 0, 248, which
    // shift down to 31, 0, 31 and join to 0xF81F.
    const std::uint16_t back = static_cast<std::uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
    ASSERT_EQ(back, i);
  }
  graphics::deleteBitmap(surface);
  std::remove(path.c_str());
}

TEST(PngSnapshot, AFolderThatIsMissingFailsWithoutAFile) {
  graphics::ImageSurface surface{};
  ASSERT_TRUE(graphics::createBitmap(surface, 4, 4));
  // The answer of writePng is the error text, and an empty one means success.
  EXPECT_EQ(writePng(surface, ::testing::TempDir() + "no/such/folder/screen.png"),
            std::strerror(ENOENT));
  graphics::deleteBitmap(surface);
}

}  // namespace
}  // namespace brevanic::display
