// The WBMP decoder: type 0 only (one bit per pixel, 1 white, rows on byte boundaries).

#include <memory>
#include <new>

#include "imagecodec/decoder_support.h"
#include "imagecodec/image_decoder.h"

namespace brevanic::imagecodec {

namespace {

class WbmpDecoder {
 public:
  WbmpDecoder(EncodedImage& image, graphics::ImageSink& sink) : image_(image), sink_(sink) {}

  void run() {
    static const uint32_t blackWhite[256] = {0x000000, 0xFFFFFF};
    sink_.setPalette(&sink_, blackWhite, 256);
    if (readNumber() != 0 || byte() != 0) refuse();
    uint32_t width = readNumber(), height = readNumber();
    if (!validSide(width) || !validSide(height)) refuse();
    uint32_t rowBytes = (width + 7) / 8;
    if (uint64_t(rowBytes) * height > image_.length() - position_) refuse();
    allocateSurface(sink_, width, height, false);
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[width]);
    if (!row) outOfMemory();
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* bits = image_.data() + position_ + y * rowBytes;
      for (uint32_t x = 0; x < width; ++x) row[x] = (bits[x >> 3] >> (7 - (x & 7))) & 1;
      sink_.setRowIndexed(&sink_, int(y), row.get());
    }
    sink_.finish(&sink_);
  }

 private:
  uint8_t byte() {
    if (position_ >= image_.length()) refuse();
    return image_.data()[position_++];
  }

  // A multi-byte integer: 7 bits per byte, most significant first, bit 7 set on every byte
  // but the last. Values beyond 31 bits are refused.
  uint32_t readNumber() {
    uint32_t value = 0;
    for (;;) {
      uint8_t b = byte();
      if (value > (0x7FFFFFFFu >> 7)) refuse();
      value = value << 7 | (b & 0x7F);
      if (!(b & 0x80)) return value;
    }
  }

  EncodedImage& image_;
  graphics::ImageSink& sink_;
  uint32_t position_ = 0;
};

}  // namespace

void decodeWbmp(EncodedImage& image, graphics::ImageSink& sink) { WbmpDecoder(image, sink).run(); }

}  // namespace brevanic::imagecodec
