// Thousands of PNG files written by libpng's encoder over colour type and depth, interlace,
// row filters, compression levels, IDAT chunk sizes and odd sizes decode to the generator's
// own pixels.

#include <gtest/gtest.h>

#include <png.h>

#include <random>

#include "libpng_reference.h"
#include "test_host.h"

namespace brevanic::imagecodec::testing {
namespace {

struct Generated {
  PngPicture picture;
  std::vector<uint32_t> argb;  // what each pixel must come out as (colour cut to 5-6-5 bits)
};

uint32_t cut(uint32_t rgb) {
  uint16_t p = rgbTo565(rgb);
  return uint32_t(p & 0xF800) << 8 | uint32_t(p & 0x07E0) << 5 | uint32_t(p & 0x001F) << 3;
}

Generated generate(int width, int height, int depth, int colourType, std::mt19937& random) {
  Generated g;
  PngPicture& p = g.picture;
  p.width = width;
  p.height = height;
  p.depth = depth;
  p.colourType = colourType;
  int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  int maxSample = (1 << depth) - 1;
  std::vector<uint32_t> paletteArgb;
  if (colourType == 3) {
    int entries = 1 << depth;
    bool alpha = random() & 1;
    for (int i = 0; i < entries; ++i) {
      uint32_t rgb = random() & 0xFFFFFF;
      p.palette.insert(p.palette.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
      uint8_t a = alpha && i < entries - 1 ? uint8_t(random()) : 255;
      if (alpha && i < entries - 1) p.transparency.push_back(a);
      paletteArgb.push_back(uint32_t(a) << 24 | cut(rgb));
    }
  }
  size_t rowBytes = (size_t(width) * channels * depth + 7) / 8;
  p.samples.assign(rowBytes * height, 0);
  g.argb.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t s[4];
      for (int c = 0; c < channels; ++c) {
        s[c] = random() & uint32_t(maxSample);
        uint8_t* row = &p.samples[y * rowBytes];
        size_t bit = (size_t(x) * channels + c) * depth;
        if (depth == 16) {
          row[bit / 8] = uint8_t(s[c] >> 8);
          row[bit / 8 + 1] = uint8_t(s[c]);
        } else {
          row[bit / 8] |= uint8_t(s[c] << (8 - depth - bit % 8));
        }
      }
      auto eight = [&](uint32_t v) { return depth == 16 ? v >> 8 : v * 255 / uint32_t(maxSample); };
      uint32_t& out = g.argb[size_t(y) * width + x];
      switch (colourType) {
        case 0: out = 0xFF000000 | cut(eight(s[0]) * 0x010101); break;
        case 2: out = 0xFF000000 | cut(eight(s[0]) << 16 | eight(s[1]) << 8 | eight(s[2])); break;
        case 3: out = paletteArgb[s[0]]; break;
        case 4: out = eight(s[1]) << 24 | cut(eight(s[0]) * 0x010101); break;
        case 6: out = eight(s[3]) << 24 | cut(eight(s[0]) << 16 | eight(s[1]) << 8 | eight(s[2])); break;
      }
    }
  return g;
}

TEST(PngMatrix, LibpngWrittenFilesDecodeToTheirPixels) {
  struct Form { int colourType, depth; };
  const Form forms[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                        {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
  const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP,
                         PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
  struct Size { int width, height; };
#if defined(__arm__)
  // Under qemu a smaller matrix shows the same code paths work on ARM.
  const Size sizes[] = {{1, 1}, {9, 5}, {33, 17}};
  const int filterCount = 3;
#else
  const Size sizes[] = {{1, 1}, {3, 7}, {9, 5}, {17, 33}, {64, 3}, {33, 17}};
  const int filterCount = 6;
#endif
  std::mt19937 random(20);
  int files = 0;
  for (const Form& form : forms)
    for (int f = 0; f < filterCount; ++f)
      for (int interlaced = 0; interlaced < 2; ++interlaced)
        for (const Size& size : sizes)
          for (int idatBytes : {8192, 23}) {
            Generated g = generate(size.width, size.height, form.depth, form.colourType, random);
            g.picture.interlaced = interlaced;
            g.picture.filters = filters[f];
            g.picture.compressionLevel = files % 10;
            g.picture.idatBytes = idatBytes;
            auto file = libpngWrite(g.picture);
            ASSERT_FALSE(file.empty());
            ++files;
            SCOPED_TRACE(::testing::Message() << "type " << form.colourType << " depth " << form.depth
                                            << " filters " << filters[f] << " interlace " << interlaced
                                            << " size " << size.width << "x" << size.height);
            TestHost host(file);
            ASSERT_NO_THROW(host.decode(decodePng));
            ASSERT_EQ(host.misuse(), "");
            int wrong = 0;
            for (int y = 0; y < size.height; ++y)
              for (int x = 0; x < size.width; ++x) {
                uint32_t want = g.argb[size_t(y) * size.width + x], got = host.argb(x, y);
                if (want >> 24 == 0) got &= 0xFF000000, want &= 0xFF000000;
                if (got != want && wrong++ < 3)
                  ADD_FAILURE() << x << "," << y << ": want " << std::hex << want << " got " << got;
              }
            ASSERT_EQ(wrong, 0);
          }
  RecordProperty("files", files);
}

}  // namespace
}  // namespace brevanic::imagecodec::testing
