// The third-party libraries as linked into this tree work end to end: zlib deflates and
// inflates, libpng and libjpeg decode images written in memory by the same test.
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace {

std::vector<uint8_t> gradient(int width, int height, int channels) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c)
        pixels[(static_cast<size_t>(y) * width + x) * channels + c] =
            static_cast<uint8_t>(x * 127 / width + y * 64 / height + c * 20);
  return pixels;
}

TEST(Zlib, DeflateInflateRoundTrip) {
  std::vector<uint8_t> input = gradient(97, 61, 3);
  uLongf packed_size = compressBound(input.size());
  std::vector<uint8_t> packed(packed_size);
  ASSERT_EQ(compress2(packed.data(), &packed_size, input.data(), input.size(), 9), Z_OK);
  EXPECT_LT(packed_size, input.size());

  std::vector<uint8_t> output(input.size());
  uLongf output_size = output.size();
  ASSERT_EQ(uncompress(output.data(), &output_size, packed.data(), packed_size), Z_OK);
  ASSERT_EQ(output_size, input.size());
  EXPECT_EQ(output, input);
  EXPECT_EQ(crc32(0, output.data(), output.size()), crc32(0, input.data(), input.size()));
}

TEST(Libpng, DecodesWhatItEncoded) {
  const int width = 33, height = 17;
  std::vector<uint8_t> pixels = gradient(width, height, 4);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<uint8_t> file(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr));

  png_image decoded{};
  decoded.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&decoded, file.data(), size));
  ASSERT_EQ(decoded.width, static_cast<png_uint_32>(width));
  ASSERT_EQ(decoded.height, static_cast<png_uint_32>(height));
  decoded.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(decoded));
  ASSERT_TRUE(png_image_finish_read(&decoded, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, pixels);
}

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void on_jpeg_error(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

TEST(Libjpeg, DecodesWhatItEncoded) {
  const int width = 40, height = 24;
  std::vector<uint8_t> pixels = gradient(width, height, 3);

  jpeg_compress_struct enc{};
  JpegError enc_error;
  enc.err = jpeg_std_error(&enc_error.mgr);
  enc_error.mgr.error_exit = on_jpeg_error;
  unsigned char* file = nullptr;
  unsigned long size = 0;
  if (setjmp(enc_error.jump)) FAIL() << "libjpeg failed to encode";
  jpeg_create_compress(&enc);
  jpeg_mem_dest(&enc, &file, &size);
  enc.image_width = width;
  enc.image_height = height;
  enc.input_components = 3;
  enc.in_color_space = JCS_RGB;
  jpeg_set_defaults(&enc);
  jpeg_set_quality(&enc, 100, TRUE);
  jpeg_start_compress(&enc, TRUE);
  while (enc.next_scanline < enc.image_height) {
    JSAMPROW row = &pixels[enc.next_scanline * width * 3];
    jpeg_write_scanlines(&enc, &row, 1);
  }
  jpeg_finish_compress(&enc);
  jpeg_destroy_compress(&enc);

  jpeg_decompress_struct dec{};
  JpegError dec_error;
  dec.err = jpeg_std_error(&dec_error.mgr);
  dec_error.mgr.error_exit = on_jpeg_error;
  if (setjmp(dec_error.jump)) FAIL() << "libjpeg failed to decode";
  jpeg_create_decompress(&dec);
  jpeg_mem_src(&dec, file, size);
  ASSERT_EQ(jpeg_read_header(&dec, TRUE), JPEG_HEADER_OK);
  jpeg_start_decompress(&dec);
  ASSERT_EQ(dec.output_width, static_cast<JDIMENSION>(width));
  ASSERT_EQ(dec.output_height, static_cast<JDIMENSION>(height));
  ASSERT_EQ(dec.output_components, 3);
  std::vector<uint8_t> back(pixels.size());
  while (dec.output_scanline < dec.output_height) {
    JSAMPROW row = &back[dec.output_scanline * width * 3];
    jpeg_read_scanlines(&dec, &row, 1);
  }
  jpeg_finish_decompress(&dec);
  jpeg_destroy_decompress(&dec);
  std::free(file);

  int worst = 0;
  for (size_t i = 0; i < pixels.size(); ++i)
    worst = std::max(worst, std::abs(int(back[i]) - int(pixels[i])));
  EXPECT_LE(worst, 8) << "a quality-100 JPEG of a smooth gradient decodes nearly exactly";
}

}  // namespace
