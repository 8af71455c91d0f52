// The PNG decoder: walks the chunks itself (CRC-32 over type and data, not checked for PLTE
// and IEND), inflates the image data into one heap array, undoes the filters in place and
// hands the rows to the sink one by one; interlaced rows are put together from the passes.

#include <zlib.h>

#include <cstring>
#include <memory>
#include <new>

#include "imagecodec/colour_key.h"
#include "imagecodec/decoder_support.h"
#include "imagecodec/image_decoder.h"
#include "imagecodec/png_filter.h"
#include "imagecodec/png_layout.h"
#include "imagecodec/png_rows.h"
#include "system/crc32.h"

namespace brevanic::imagecodec {

namespace {

using namespace png;

constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The largest heap array the inflated data may need.
constexpr uint64_t maxWorkBytes = 0x7FFF0000;

constexpr uint32_t tag(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
         uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}

uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

struct Chunk {
  uint32_t type;
  uint32_t length;
  uint32_t start;  // offset of the chunk's data
  uint32_t end() const { return start + length + 4; }
};

std::unique_ptr<uint8_t[]> rowBuffer(uint32_t bytes) {
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]);
  if (!buffer) outOfMemory();
  return buffer;
}

struct InflateStream {
  z_stream z{};
  InflateStream() {
    if (inflateInit(&z) != Z_OK) outOfMemory();
  }
  ~InflateStream() { inflateEnd(&z); }
};

class PngDecoder {
 public:
  PngDecoder(EncodedImage& image, graphics::ImageSink& sink) : image_(image), sink_(sink) {}

  void run() {
    uint32_t length = image_.length();
    if (length < 9 || std::memcmp(image_.data(), signature, 8) != 0) refuse();
    Chunk chunk = readChunk(8);
    for (;;) {
      const uint8_t* body = image_.data() + chunk.start;
      if (chunk.type == tag("IHDR")) {
        readHeader(body, chunk.length);
      } else if (chunk.type == tag("IEND")) {
        if (!haveData_) refuse();
        sink_.finish(&sink_);
        return;
      } else if (chunk.type == tag("IDAT")) {
        chunk = readImageData(chunk);
        convert();
        continue;
      } else if (chunk.type == tag("PLTE")) {
        readPalette(body, chunk.length);
      } else if (chunk.type == tag("tRNS")) {
        readTransparency(body, chunk.length);
      }
      chunk = readChunk(chunk.end());
    }
  }

 private:
  Chunk readChunk(uint32_t position) {
    uint32_t remaining = image_.length() - position;
    if (remaining < 8) refuse();
    const uint8_t* p = image_.data() + position;
    Chunk chunk{be32(p + 4), be32(p), position + 8};
    if (uint64_t(chunk.length) + 12 > remaining) refuse();
    if (chunk.type != tag("PLTE") && chunk.type != tag("IEND") &&
        system::OPL_os_crc32(0, p + 4, chunk.length + 4) != be32(p + 8 + chunk.length))
      refuse();
    return chunk;
  }

  void readHeader(const uint8_t* p, uint32_t length) {
    if (haveHeader_ || length < 13) refuse();
    Header& h = header_;
    h.width = be32(p);
    h.height = be32(p + 4);
    h.depth = p[8];
    h.colourType = p[9];
    h.interlace = p[12];
    bool depthKnown = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16;
    bool typeFits = h.colourType == 0 ||
                    ((h.colourType == 2 || h.colourType == 4 || h.colourType == 6) && h.depth >= 8) ||
                    (h.colourType == 3 && h.depth <= 8);
    if (!validSide(h.width) || !validSide(h.height) ||
        p[10] != 0 || p[11] != 0 || h.interlace > 1 || !depthKnown || !typeFits)
      refuse();
    haveHeader_ = true;
    allocateSurface(sink_, h.width, h.height, h.colourType & alphaBit);
    if (!(h.colourType & (paletteBit | colourBit))) {
      paletteCount_ = h.depth >= 8 ? 256 : 1 << h.depth;
      uint32_t step = 0xFFFFFF / uint32_t(paletteCount_ - 1);
      for (int k = 0; k < paletteCount_; ++k) palette_[k] = uint32_t(k) * step;
      sink_.setPalette(&sink_, palette_, 256);
    }
  }

  void readPalette(const uint8_t* p, uint32_t length) {
    if (!haveHeader_ || length >= 769 || length % 3 != 0) refuse();
    bool gray = !(header_.colourType & (paletteBit | colourBit));
    if (gray || haveData_ || haveTransparency_ || havePalette_) refuse();
    havePalette_ = true;
    paletteCount_ = int(length / 3);
    for (int i = 0; i < paletteCount_; ++i)
      palette_[i] = uint32_t(p[3 * i]) << 16 | uint32_t(p[3 * i + 1]) << 8 | p[3 * i + 2];
    if (header_.colourType == 3) sink_.setPalette(&sink_, palette_, 256);
  }

  void readTransparency(const uint8_t* p, uint32_t length) {
    if (!haveHeader_ || (header_.colourType & alphaBit) || haveData_ || haveTransparency_)
      refuse();
    haveTransparency_ = true;
    switch (header_.colourType) {
      case 0: {
        if (length != 2) refuse();
        uint32_t sample = be16(p);
        if (header_.depth < 16 && sample >= (1u << header_.depth)) return;
        int index = int(header_.depth == 16 ? sample >> 8 : sample);
        if (separateGrayKey(palette_, paletteCount_, index)) sink_.setPalette(&sink_, palette_, 256);
        sink_.setTransparentColor(&sink_, palette_[index], index);
        return;
      }
      case 2: {
        if (length != 6) refuse();
        int low = header_.depth == 8 ? 1 : 0;
        sink_.setTransparentColor(&sink_, uint32_t(p[low]) << 16 | uint32_t(p[2 + low]) << 8 | p[4 + low], -1);
        return;
      }
      default:
        readPaletteTransparency(p, length);
    }
  }

  void readPaletteTransparency(const uint8_t* p, uint32_t length) {
    if (!havePalette_ || length > uint32_t(paletteCount_)) refuse();
    bool partial = false, clear = false;
    for (uint32_t i = 0; i < length; ++i) {
      palette_[i] |= uint32_t(255 - p[i]) << 24;
      partial |= p[i] != 0 && p[i] != 255;
      clear |= p[i] == 0;
    }
    transparencyCount_ = int(length);
    if (partial) {
      paletteAlpha_ = true;
      addAlphaMask(sink_, header_.width, header_.height);
    } else if (clear) {
      if (separatePaletteKeys(palette_, paletteCount_)) sink_.setPalette(&sink_, palette_, 256);
      for (int i = 0; i < transparencyCount_; ++i)
        if ((palette_[i] >> 24) == 0xFF) sink_.setTransparentColor(&sink_, palette_[i] & 0xFFFFFF, i);
    }
  }

  // Inflates the run of IDAT chunks that starts with first into the work array and
  // answers the chunk after the run.
  Chunk readImageData(Chunk chunk) {
    if (!haveHeader_ || haveData_ || (header_.colourType == 3 && !havePalette_)) refuse();
    haveData_ = true;
    Layout layout = layoutOf(header_);
    if (layout.totalBytes > maxWorkBytes) outOfMemory();
    uint32_t total = uint32_t(layout.totalBytes);
    image_.newWorkArray(total);
    InflateStream stream;
    z_stream& z = stream.z;
    uint32_t produced = 0;
    bool ended = false;
    for (;;) {
      if (!ended && produced < total) {
        z.next_in = const_cast<uint8_t*>(image_.data() + chunk.start);
        z.avail_in = chunk.length;
        z.next_out = image_.workArray() + produced;
        z.avail_out = total - produced;
        int result = Z_OK;
        while (result == Z_OK && z.avail_in > 0 && z.avail_out > 0) result = inflate(&z, Z_NO_FLUSH);
        if (result == Z_MEM_ERROR) outOfMemory();
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) refuse();
        ended = result == Z_STREAM_END;
        produced = total - z.avail_out;
      }
      Chunk next = readChunk(chunk.end());
      if (next.type != tag("IDAT")) {
        if (produced < total) refuse();
        return next;
      }
      chunk = next;
    }
  }

  void convert() {
    Layout layout = layoutOf(header_);
    int step = filterStep(header_);
    uint8_t* work = image_.workArray();
    for (int p = 0; p < layout.passCount; ++p) {
      const Pass& pass = layout.passes[p];
      uint8_t* row = work + pass.offset;
      for (uint32_t r = 0; r < pass.rows; ++r, row += pass.rowBytes)
        unfilterRow(row, r ? row - pass.rowBytes + 1 : nullptr, pass.rowBytes - 1, step);
    }
    bool isRgb = isTrueColour(header_.colourType);
    if (header_.depth == 8 && header_.colourType <= 3 && !paletteAlpha_ && !header_.interlace) {
      for (uint32_t y = 0; y < header_.height; ++y)
        sink_.setRowRgb(&sink_, int(y), image_.workArray() + uint64_t(y) * layout.passes[0].rowBytes + 1,
                        nullptr, isRgb);
      return;
    }
    uint8_t alphaTable[256];
    for (int i = 0; i < 256; ++i)
      alphaTable[i] = i < transparencyCount_ ? uint8_t(255 - (palette_[i] >> 24)) : 255;
    const uint8_t* paletteAlpha = paletteAlpha_ ? alphaTable : nullptr;
    bool withAlpha = paletteAlpha_ || (header_.colourType & alphaBit);
    int pixelBytes = outputPixelBytes(header_);
    uint32_t width = header_.width;
    auto pixels = rowBuffer(width * pixelBytes);
    auto alpha = withAlpha ? rowBuffer(width) : nullptr;
    if (!header_.interlace) {
      for (uint32_t y = 0; y < header_.height; ++y) {
        const uint8_t* raw = image_.workArray() + uint64_t(y) * layout.passes[0].rowBytes + 1;
        unpackRow(header_, raw, width, pixels.get(), alpha.get(), paletteAlpha);
        sink_.setRowRgb(&sink_, int(y), pixels.get(), alpha.get(), isRgb);
      }
      return;
    }
    auto passPixels = rowBuffer(width * pixelBytes);
    auto passAlpha = withAlpha ? rowBuffer(width) : nullptr;
    for (uint32_t y = 0; y < header_.height; ++y) {
      for (const Pass& pass : layout.passes) {
        if (pass.width == 0 || y < pass.y0 || (y - pass.y0) % pass.dy != 0) continue;
        const uint8_t* raw =
            image_.workArray() + pass.offset + uint64_t((y - pass.y0) / pass.dy) * pass.rowBytes + 1;
        unpackRow(header_, raw, pass.width, passPixels.get(), passAlpha.get(), paletteAlpha);
        for (uint32_t i = 0, x = pass.x0; i < pass.width; ++i, x += pass.dx) {
          std::memcpy(pixels.get() + x * pixelBytes, passPixels.get() + i * pixelBytes, pixelBytes);
          if (withAlpha) alpha[x] = passAlpha[i];
        }
      }
      sink_.setRowRgb(&sink_, int(y), pixels.get(), alpha.get(), isRgb);
    }
  }

  EncodedImage& image_;
  graphics::ImageSink& sink_;
  Header header_;
  bool haveHeader_ = false, havePalette_ = false, haveTransparency_ = false, haveData_ = false;
  uint32_t palette_[256] = {};
  int paletteCount_ = 0;
  bool paletteAlpha_ = false;  // some palette alpha lies between 0 and 255: an alpha mask
  int transparencyCount_ = 0;  // palette entries that tRNS covers
};

}  // namespace

void decodePng(EncodedImage& image, graphics::ImageSink& sink) { PngDecoder(image, sink).run(); }

}  // namespace brevanic::imagecodec
