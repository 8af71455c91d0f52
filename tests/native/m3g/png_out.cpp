/*
 * Encodes 8-bit RGB images to disk through libpng. 5-6-5 input is first widened into a temporary
 * RGB8 buffer and then takes the same path, so the file handling and its failure result exist
 * once.
 */
#include "png_out.h"

#include <png.h>

#include <cstdio>

namespace m3gtest {

bool writePngRgb(const std::string& path, const std::uint8_t* rgb, int width, int height) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports its errors by jumping back here, where both structs are freed and the file is
  // closed; a partly written file stays on disk.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

bool writePng565(const std::string& path, const std::uint16_t* pixels, int width, int height) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    const std::uint16_t p = pixels[i];
    // Shifting leaves the low bits zero instead of repeating the high ones, so white, 0xFFFF,
    // comes out as 248, 252, 248.
    rgb[i * 3] = static_cast<std::uint8_t>((p >> 11) << 3);
    rgb[i * 3 + 1] = static_cast<std::uint8_t>(((p >> 5) & 63) << 2);
    rgb[i * 3 + 2] = static_cast<std::uint8_t>((p & 31) << 3);
  }
  return writePngRgb(path, rgb.data(), width, height);
}

}  // namespace m3gtest
