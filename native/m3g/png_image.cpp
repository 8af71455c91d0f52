/*
 * Turns PNG bytes in memory into an Image2D. decodePng checks the signature and hands a read
 * cursor to decode, which drives libpng and leaves samples and palette in a Decoded for the image
 * to be built from. Inside decode an error jumps back and becomes false; decodePng turns that into
 * the I/O failure. The libpng calls depend on their order: header, transformations, info update,
 * rows, end.
 */
#include "m3g/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace brevanic::m3g {

namespace {

struct Source {
  const std::uint8_t* data;
  std::size_t length, at;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* s = static_cast<Source*>(png_get_io_ptr(png));
  // at never passes length, so this subtraction cannot wrap, whereas at + count might. png_error
  // does not return, so nothing is copied from truncated data.
  if (count > s->length - s->at) png_error(png, "Read Error");
  std::memcpy(out, s->data + s->at, count);
  s->at += count;
}

struct Decoded {
  int format = 0, width = 0, height = 0;
  std::vector<std::uint8_t> pixels, palette;
};

// Runs libpng; false on any error (its longjmp lands here, with nothing of ours on the
// stack between that needs destroying: the vectors live in `out`).
bool decode(Source& source, Decoded& out) {
  // With no handlers given, libpng's default error function ends in the longjmp that the setjmp
  // below catches.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, readBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  // The limit also bounds memory: 4096 x 4096 pixels of 4 bytes are 64 MiB.
  if (width == 0 || height == 0 || width > 4096 || height > 4096) png_error(png, "size");
  png_bytep alphaEntries = nullptr;
  int alphaCount = 0;
  png_color_16p keyColour = nullptr;
  // For a palette image tRNS supplies alpha entries; for grey and RGB it supplies one key colour.
  const bool hasKey = png_get_valid(png, info, PNG_INFO_tRNS) &&
                      png_get_tRNS(png, info, &alphaEntries, &alphaCount, &keyColour) != 0;
  // The key lives in libpng's structures, which are gone before it is used.
  const png_color_16 key = hasKey && keyColour != nullptr ? *keyColour : png_color_16{};
  if (depth == 16) png_set_strip_16(png);
  // Gives each small sample its own byte but leaves its value unscaled, which suits palette
  // indices; grey samples are scaled after reading.
  if (depth < 8) png_set_packing(png);
  // Lets png_read_image run all passes of an interlaced file.
  png_set_interlace_handling(png);
  int bpp;
  bool expandKey = false;
  switch (type) {
    case PNG_COLOR_TYPE_GRAY:
      // A key at 16 bits is ignored: the stripped samples keep only their high byte and can no
      // longer be compared with it exactly.
      expandKey = hasKey && depth <= 8;
      out.format = expandKey ? Image2D::kLuminanceAlpha : Image2D::kLuminance;
      bpp = 1;
      break;
    case PNG_COLOR_TYPE_RGB:
      expandKey = hasKey && depth == 8;
      out.format = expandKey ? Image2D::kRgba : Image2D::kRgb;
      bpp = 3;
      break;
    case PNG_COLOR_TYPE_PALETTE: {
      png_colorp colours = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &colours, &count);
      const bool alpha = hasKey && alphaCount > 0;
      out.format = alpha ? Image2D::kRgba : Image2D::kRgb;
      for (int i = 0; i < count; ++i) {
        out.palette.insert(out.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
        // tRNS may be shorter than the palette, and the remaining entries are opaque: with 16
        // colours and 3 alpha values, entries 3 to 15 get 255.
        if (alpha) out.palette.push_back(i < alphaCount ? alphaEntries[i] : 255);
      }
      bpp = 1;
      break;
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      out.format = Image2D::kLuminanceAlpha;
      bpp = 2;
      break;
    default:
      out.format = Image2D::kRgba;
      bpp = 4;
      break;
  }
  // Has to follow the transformation settings, so that libpng writes rows of the width * bpp bytes
  // assumed below.
  png_read_update_info(png, info);
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  const std::size_t stride = static_cast<std::size_t>(width) * bpp;
  out.pixels.assign(stride * height, 0);
  rows.resize(height);
  // The rows point straight into out.pixels, which must not be resized until reading is done.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &out.pixels[y * stride];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  if (type != PNG_COLOR_TYPE_PALETTE && depth < 8) {
    // Indexed by bit depth and stretches samples to the full byte range: at depth 2, the values 0
    // to 3 become 0, 85, 170 and 255.
    static constexpr int kScale[8] = {0, 255, 85, 36, 17, 8, 4, 2};
    for (auto& b : out.pixels) b = static_cast<std::uint8_t>(b * kScale[depth]);
  }
  if (expandKey) {
    const std::size_t n = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> expanded;
    expanded.reserve(n * (bpp + 1));
    if (type == PNG_COLOR_TYPE_GRAY) {
      static constexpr int kScale[9] = {0, 255, 85, 36, 17, 8, 4, 2, 1};
      // The key is scaled like the pixels were, or it would not match them: 10 at depth 4 becomes
      // 170. Depth 8 stays as it is.
      const int k = key.gray * kScale[depth];
      for (std::size_t i = 0; i < n; ++i)
        expanded.insert(expanded.end(), {out.pixels[i], static_cast<std::uint8_t>(out.pixels[i] == k ? 0 : 255)});
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &out.pixels[i * 3];
        // All three components must equal the key for a pixel to become transparent.
        const bool keyed = p[0] == key.red && p[1] == key.green && p[2] == key.blue;
        expanded.insert(expanded.end(), {p[0], p[1], p[2], static_cast<std::uint8_t>(keyed ? 0 : 255)});
      }
    }
    out.pixels.swap(expanded);
  }
  return true;
}

}  // namespace

Image2D* decodePng(const std::uint8_t* data, std::size_t length) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (data == nullptr || length < 8 || std::memcmp(data, kSignature, 8) != 0) fail(ErrorIndex::kIo);
  Source source{data, length, 0};
  Decoded d;
  if (!decode(source, d)) fail(ErrorIndex::kIo);
  // Only palette images fill d.palette; their pixels are indices into it, one byte each.
  if (!d.palette.empty())
    return new Image2D(d.format, d.width, d.height, d.pixels.data(), d.pixels.size(), d.palette.data(),
                       d.palette.size());
  return new Image2D(d.format, d.width, d.height, d.pixels.data(), d.pixels.size());
}

}  // namespace brevanic::m3g
