// Prints the time to decode 240x320 PNG (RGB, palette, interlaced), GIF and JPEG files into
// an RGB 5-6-5 surface, beside libpng's and libjpeg's own decoding of the same files to RGB
// rows. Run under qemu-arm or on a board:
//   qemu-arm -cpu arm926 <arm build>/bench/imagecodec/imagecodec_bench
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>

#include "bench_clock.h"
#include "graphics/image_sink.h"
#include "imagecodec/image_decoder.h"

using namespace brevanic::imagecodec;
using namespace brevanic::graphics;
using brevanic::bench::monotonicSeconds;

namespace {

// The bytes come back raw, without newline translation, because the stream is opened in binary
// mode.
std::vector<uint8_t> readFile(const char* name) {
  std::ifstream in(std::string(BENCH_FILES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The encoded bytes and the image under construction, in plain memory, behind the graphics
// core's image sink.
class BenchImage final : public EncodedImage {
 public:
  // sink_ is declared last, so the vectors that the callbacks reach through this are already
  // constructed when makeImageSink receives the pointer.
  explicit BenchImage(const std::vector<uint8_t>& bytes)
      : bytes_(bytes), sink_(makeImageSink(false, ImageOwner{allocArray, dropAlpha, locate, this})) {}
  // The surface lives in the bytes of record_, so it has to be released in this body, before the
  // vectors are destroyed. If no record was allocated there is no surface to release.
  ~BenchImage() {
    sink_->release(sink_);
    if (!record_.empty()) releaseSurface(*reinterpret_cast<ImageSurface*>(record_.data()));
  }
  const uint8_t* data() override { return bytes_.data(); }
  uint32_t length() override { return uint32_t(bytes_.size()); }
  // Each call zeroes the whole array and may move it, so a pointer taken earlier from workArray()
  // must be fetched again.
  void newWorkArray(uint32_t bytes) override { work_.assign(bytes, 0); }
  uint8_t* workArray() override { return work_.data(); }
  void decode(void (*decoder)(EncodedImage&, ImageSink&)) { decoder(*this, *sink_); }

 private:
  // A negative size is treated as 0, which leaves the vector empty; locate then reports that part
  // as null.
  static void allocArray(void* owner, int32_t size, bool isAlpha) {
    auto* self = static_cast<BenchImage*>(owner);
    (isAlpha ? self->mask_ : self->record_).assign(size_t(size < 0 ? 0 : size), 0);
  }
  static void dropAlpha(void* owner) { static_cast<BenchImage*>(owner)->mask_.clear(); }
  // Both addresses are looked up afresh on each call, since allocArray can move the storage and
  // dropAlpha empties the mask.
  static void locate(void* owner, ImageSurface** surface, uint8_t** alpha) {
    auto* self = static_cast<BenchImage*>(owner);
    *surface = self->record_.empty() ? nullptr : reinterpret_cast<ImageSurface*>(self->record_.data());
    *alpha = self->mask_.empty() ? nullptr : self->mask_.data();
  }

  // A reference, not a copy: the vector passed to the constructor must outlive the image.
  const std::vector<uint8_t>& bytes_;
  std::vector<uint8_t> work_;
  std::vector<uint8_t> record_;
  std::vector<uint8_t> mask_;
  ImageSink* sink_;
};

struct Reader {
  const uint8_t* bytes;
  size_t left;
};

void readBytes(png_structp png, png_bytep out, size_t count) {
  // The Reader registered with png_set_read_fn comes back here; advancing it makes the next
  // request continue where this one stopped.
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  std::copy(reader->bytes, reader->bytes + count, out);
  reader->bytes += count;
  reader->left -= count;
}

// libpng reports an error by jumping back to the setjmp below. The vectors belong to the caller,
// so the jump skips no destructor of this frame.
bool libpngRows(png_structp png, png_infop info, Reader& reader, std::vector<uint8_t>& rgb,
                std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &reader, readBytes);
  png_read_info(png, info);
  // Expansion turns palette entries into RGB and small grey samples into 8 bits. The
  // transformations must be set before png_read_update_info, which recomputes the row size from
  // them: an opaque 240-pixel row becomes 720 bytes.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  uint32_t height = png_get_image_height(png, info);
  rgb.resize(rowBytes * height);
  rows.resize(height);
  // The row pointers are taken after the resize, which could otherwise move the storage under
  // them.
  for (uint32_t y = 0; y < height; ++y) rows[y] = &rgb[y * rowBytes];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

void libpngDecode(const std::vector<uint8_t>& file) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Reader reader{file.data(), file.size()};
  std::vector<uint8_t> rgb;
  std::vector<png_bytep> rows;
  libpngRows(png, info, reader, rgb, rows);
  png_destroy_read_struct(&png, &info, nullptr);
}

void libjpegDecode(const std::vector<uint8_t>& file) {
  jpeg_decompress_struct d;
  jpeg_error_mgr errors;
  // The error handler has to be in place before jpeg_create_decompress, which may already report
  // through it.
  d.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.data(), file.size());
  jpeg_read_header(&d, TRUE);
  // jpeg_read_header fills in default output settings, so the colour space is chosen after it and
  // before jpeg_start_decompress fixes the output format.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  std::vector<uint8_t> rgb(size_t(d.output_width) * 3 * d.output_height);
  while (d.output_scanline < d.output_height) {
    // jpeg_read_scanlines advances output_scanline, which both picks the next row and ends the
    // loop. At a width of 240, row 2 starts at byte 1440.
    JSAMPROW row = &rgb[size_t(d.output_scanline) * d.output_width * 3];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
}

template <typename Decode>
double millisecondsPerDecode(Decode decode, int runs) {
  // One untimed decode first, so that first-use costs stay out of the average.
  decode();
  double start = monotonicSeconds();
  for (int i = 0; i < runs; ++i) decode();
  return (monotonicSeconds() - start) * 1000 / runs;
}

}  // namespace

int main() {
  const int runs = 20;
  std::printf("%-28s %10s %10s %7s\n", "240x320 file", "ours ms", "lib ms", "ratio");
  // A null library entry marks a format with no library decoder to compare; main prints dashes for
  // it.
  struct File { const char* name; void (*ours)(EncodedImage&, ImageSink&); void (*library)(const std::vector<uint8_t>&); };
  const File files[] = {{"rgb.png", decodePng, libpngDecode},
                        {"palette.png", decodePng, libpngDecode},
                        {"interlaced.png", decodePng, libpngDecode},
                        {"picture.gif", decodeGif, nullptr},
                        {"picture.jpg", decodeJpeg, libjpegDecode}};
  for (const File& f : files) {
    std::vector<uint8_t> bytes = readFile(f.name);
    // The image is built and destroyed inside the timed call, so its allocations count, as the
    // library decoders' own do.
    double ours = millisecondsPerDecode([&] { BenchImage image(bytes); image.decode(f.ours); }, runs);
    if (!f.library) {
      std::printf("%-28s %10.2f %10s %7s\n", f.name, ours, "-", "-");
      continue;
    }
    double library = millisecondsPerDecode([&] { f.library(bytes); }, runs);
    std::printf("%-28s %10.2f %10.2f %7.2f\n", f.name, ours, library, ours / library);
  }
}
