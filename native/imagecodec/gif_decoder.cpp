// The GIF decoder: 87a and 89a, the first image only, LZW codes up to 12 bits. The surface
// is the logical screen; the image's rows go to it at the image's offsets.

#include <cstring>
#include <memory>
#include <new>

#include "imagecodec/decoder_support.h"
#include "imagecodec/image_decoder.h"

namespace brevanic::imagecodec {

namespace {

constexpr int maxCodes = 4096;

// The LZW tables, cleared for every image: each code past the end code is its prefix code
// followed by one byte; a string is put together backwards on the stack.
struct LzwTables {
  uint16_t prefix[maxCodes];
  uint8_t suffix[maxCodes];
  uint8_t stack[maxCodes + 1];
};

class GifDecoder {
 public:
  GifDecoder(EncodedImage& image, graphics::ImageSink& sink) : image_(image), sink_(sink) {}

  void run() {
    uint32_t length = image_.length();
    const uint8_t* data = image_.data();
    if (length < 6 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
      refuse();
    need(13);
    screenWidth_ = le16(data + 6);
    screenHeight_ = le16(data + 8);
    uint8_t flags = data[10];
    position_ = 13;
    if (!validSide(screenWidth_) || !validSide(screenHeight_)) refuse();
    allocateSurface(sink_, screenWidth_, screenHeight_, false);
    if (flags & 0x80) readColourTable(flags, global_);
    for (;;) {
      switch (byte()) {
        case 0x21:
          readExtension();
          break;
        case 0x2C:
          readImage();
          sink_.finish(&sink_);
          return;
        case 0x3B:
          sink_.finish(&sink_);
          return;
        default:
          refuse();
      }
    }
  }

 private:
  static uint32_t le16(const uint8_t* p) { return p[0] | uint32_t(p[1]) << 8; }

  void need(uint32_t bytes) {
    if (image_.length() - position_ < bytes) refuse();
  }

  uint8_t byte() {
    need(1);
    return image_.data()[position_++];
  }

  void readColourTable(uint8_t flags, uint32_t* table) {
    int count = 2 << (flags & 7);
    need(3 * count);
    const uint8_t* p = image_.data() + position_;
    for (int i = 0; i < count; ++i)
      table[i] = uint32_t(p[3 * i]) << 16 | uint32_t(p[3 * i + 1]) << 8 | p[3 * i + 2];
    position_ += 3 * count;
  }

  void skipSubBlocks() {
    while (uint8_t size = byte()) {
      need(size);
      position_ += size;
    }
  }

  void readExtension() {
    switch (byte()) {
      case 0xFE:  // comment
      case 0x01:  // plain text
        skipSubBlocks();
        return;
      case 0xF9: {  // graphic control
        if (byte() != 4) refuse();
        need(4);
        const uint8_t* p = image_.data() + position_;
        controlFlags_ = p[0];
        transparentIndex_ = p[3];
        position_ += 4;
        if (byte() != 0) refuse();
        return;
      }
      case 0xFF: {  // application: the looping extension or another; the first image only
        uint8_t size = byte();
        need(size);
        position_ += size;
        if (size == 11) skipSubBlocks();
        return;
      }
      default:
        refuse();
    }
  }

  void readImage() {
    need(9);
    const uint8_t* p = image_.data() + position_;
    left_ = le16(p);
    top_ = le16(p + 2);
    width_ = le16(p + 4);
    height_ = le16(p + 6);
    uint8_t flags = p[8];
    position_ += 9;
    if (left_ + width_ > screenWidth_ || top_ + height_ > screenHeight_) refuse();
    uint32_t* palette = global_;
    if (flags & 0x80) {
      readColourTable(flags, local_);
      palette = local_;
    }
    int minimumSize = byte();
    if (minimumSize < 1 || minimumSize > 8) refuse();
    sink_.setPalette(&sink_, palette, 256);
    if (controlFlags_ & 1) sink_.setTransparentColor(&sink_, palette[transparentIndex_], transparentIndex_);
    if (width_ == 0 || height_ == 0) return;
    interlaced_ = flags & 0x40;
    row_.reset(new (std::nothrow) uint8_t[width_]);
    tables_.reset(new (std::nothrow) LzwTables);
    if (!row_ || !tables_) outOfMemory();
    decodeLzw(minimumSize);
  }

  // Codes are read least significant bit first across the data sub-blocks.
  int readCode(int width) {
    while (bitCount_ < width) {
      if (blockLeft_ == 0) {
        blockLeft_ = byte();
        if (blockLeft_ == 0) refuse();  // the image data ended before the image did
      }
      bits_ |= uint32_t(byte()) << bitCount_;
      bitCount_ += 8;
      --blockLeft_;
    }
    int code = int(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    bitCount_ -= width;
    return code;
  }

  void decodeLzw(int minimumSize) {
    const int clear = 1 << minimumSize, end = clear + 1;
    LzwTables& t = *tables_;
    int width = minimumSize + 1, next = clear + 2, previous = -1;
    uint8_t first = 0;
    for (;;) {
      int code = readCode(width);
      if (code == clear) {
        width = minimumSize + 1;
        next = clear + 2;
        previous = -1;
        continue;
      }
      if (code == end) return;
      if (code > next || (previous < 0 && code >= clear)) refuse();
      int depth = 0;
      int walk = code;
      if (code == next) {  // the string of the previous code and its own first byte
        t.stack[depth++] = first;
        walk = previous;
      }
      while (walk >= clear) {
        t.stack[depth++] = t.suffix[walk];
        walk = t.prefix[walk];
      }
      t.stack[depth++] = uint8_t(walk);
      first = uint8_t(walk);
      if (previous >= 0 && next < maxCodes) {
        t.prefix[next] = uint16_t(previous);
        t.suffix[next] = first;
        if (++next == (1 << width) && width < 12) ++width;
      }
      previous = code;
      while (depth > 0)
        if (put(t.stack[--depth])) return;
    }
  }

  // Adds one pixel; answers true once every row is written.
  bool put(uint8_t index) {
    row_[column_++] = index;
    if (column_ < width_) return false;
    column_ = 0;
    sink_.setSpanIndexed(&sink_, int(top_ + rowY_), int(left_), row_.get(), int(width_));
    if (++rowsDone_ == height_) return true;
    static constexpr uint8_t start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    if (!interlaced_) {
      ++rowY_;
      return false;
    }
    rowY_ += step[pass_];
    while (rowY_ >= height_) rowY_ = start[++pass_];
    return false;
  }

  EncodedImage& image_;
  graphics::ImageSink& sink_;
  uint32_t position_ = 0;
  uint32_t screenWidth_ = 0, screenHeight_ = 0;
  // Colour tables padded to 256 entries, so no index byte reads outside them.
  uint32_t global_[256] = {};
  uint32_t local_[256] = {};
  uint8_t controlFlags_ = 0, transparentIndex_ = 0;
  uint32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool interlaced_ = false;
  std::unique_ptr<uint8_t[]> row_;
  std::unique_ptr<LzwTables> tables_;
  uint32_t bits_ = 0;
  int bitCount_ = 0, blockLeft_ = 0;
  uint32_t column_ = 0, rowY_ = 0, rowsDone_ = 0;
  int pass_ = 0;
};

}  // namespace

void decodeGif(EncodedImage& image, graphics::ImageSink& sink) { GifDecoder(image, sink).run(); }

}  // namespace brevanic::imagecodec
