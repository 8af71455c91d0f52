/*
 * Encodes a 5-6-5 surface as a PNG in memory and hands the finished bytes to write_named_file, so
 * a failed encoding never reaches the target. libpng delivers its output through appendBytes,
 * which grows the string that writeRows registered with it. An empty string tells writePng that
 * the encoding failed.
 */
#include "display/png_snapshot.h"

#include <png.h>

#include <vector>

#include "platform/named_output.h"

namespace brevanic::display {

namespace {

void appendBytes(png_structp png, png_bytep bytes, png_size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), count);
}

void noFlush(png_structp) {}

bool writeRows(std::string& out, const graphics::ImageSurface& surface) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so a jump back on an error skips no constructor or destructor and the
  // return below still frees it.
  std::vector<png_byte> row(static_cast<std::size_t>(surface.width) * 3);
  // A libpng error in any later call jumps back here with a nonzero result, and the structs are
  // freed on this one path.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, surface.width, surface.height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::int32_t y = 0; y < surface.height; ++y) {
    const std::uint16_t* pixels = graphics::surfaceRow(surface, y);
    for (std::int32_t x = 0; x < surface.width; ++x) {
      const std::uint32_t rgb = graphics::rgbFrom565(pixels[x]);
      row[3 * x] = static_cast<png_byte>(rgb >> 16);
      row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
      row[3 * x + 2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The surface's PNG; empty when it could not be made.
std::string encodePng(const graphics::ImageSurface& surface) {
  std::string out;
  // An error midway leaves the bytes already appended, which must not pass for a whole PNG.
  if (!writeRows(out, surface)) out.clear();
  return out;
}

}  // namespace

std::string writePng(const graphics::ImageSurface& surface, const std::string& path) {
  const std::string png = encodePng(surface);
  if (png.empty()) return "the PNG could not be made";
  return platform::write_named_file(path, png);
}

}  // namespace brevanic::display
