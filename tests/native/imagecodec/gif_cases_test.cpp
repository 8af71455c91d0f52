// The GIF and WBMP decoders' own rules on small hand-made files.

#include <gtest/gtest.h>

#include "test_host.h"

namespace brevanic::imagecodec::testing {
namespace {

// Packs LZW codes of a fixed width least significant bit first into data sub-blocks.
std::vector<uint8_t> packCodes(const std::vector<int>& codes, int width) {
  std::vector<uint8_t> packed;
  uint32_t bits = 0;
  int count = 0;
  for (int code : codes) {
    bits |= uint32_t(code) << count;
    for (count += width; count >= 8; count -= 8, bits >>= 8) packed.push_back(uint8_t(bits));
  }
  if (count > 0) packed.push_back(uint8_t(bits));
  std::vector<uint8_t> blocks;
  for (size_t at = 0; at < packed.size(); at += 255) {
    size_t n = std::min<size_t>(255, packed.size() - at);
    blocks.push_back(uint8_t(n));
    blocks.insert(blocks.end(), packed.begin() + long(at), packed.begin() + long(at + n));
  }
  blocks.push_back(0);
  return blocks;
}

// Pixels as LZW codes of minimum size 2 that never grow past 3 bits: a clear code before
// every pair of literals keeps the table from filling.
std::vector<int> literalCodes(const std::vector<int>& pixels) {
  std::vector<int> codes;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(pixels[i]);
  }
  codes.push_back(5);
  return codes;
}

struct Gif {
  std::vector<uint8_t> bytes;
  Gif(const char* version, int width, int height, int tableBits, int tableEntries = -1) {
    bytes.assign(version, version + 6);
    bytes.insert(bytes.end(), {uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8),
                               uint8_t(tableBits ? 0x80 | (tableBits - 1) : 0), 0, 0});
    int entries = tableEntries >= 0 ? tableEntries : tableBits ? 1 << tableBits : 0;
    for (int i = 0; i < entries; ++i)
      bytes.insert(bytes.end(), {uint8_t(i * 40), uint8_t(255 - i), uint8_t(i)});
  }
  Gif& add(const std::vector<uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  Gif& image(int left, int top, int width, int height, const std::vector<int>& pixels,
             uint8_t flags = 0) {
    add({0x2C, uint8_t(left), 0, uint8_t(top), 0, uint8_t(width), uint8_t(width >> 8),
         uint8_t(height), 0, flags, 2});
    return add(packCodes(literalCodes(pixels), 3));
  }
};

enum Result { decoded, malformed, outOfMemory };

Result run(Decoder decode, const std::vector<uint8_t>& bytes, std::unique_ptr<TestHost>* keep = nullptr) {
  auto host = std::make_unique<TestHost>(bytes);
  Result result = decoded;
  try {
    host->decode(decode);
    EXPECT_EQ(host->misuse(), "");
  } catch (const GraphicsFailure& e) {
    result = e.failure == Failure::kIllegalArgument ? malformed : outOfMemory;
  }
  if (keep) *keep = std::move(host);
  return result;
}

TEST(GifCases, Refusals) {
  struct Case { const char* what; std::vector<uint8_t> bytes; Result result; } cases[] = {
      {"GIF88a", Gif("GIF88a", 2, 1, 2).image(0, 0, 2, 1, {1, 2}).add({0x3B}).bytes, malformed},
      {"87a", Gif("GIF87a", 2, 1, 2).image(0, 0, 2, 1, {1, 2}).add({0x3B}).bytes, decoded},
      {"screen only", Gif("GIF89a", 2, 1, 0).bytes, malformed},
      {"image beyond the screen", Gif("GIF89a", 2, 1, 2).image(1, 0, 2, 1, {1, 2}).bytes, malformed},
      {"trailer before any image", Gif("GIF89a", 2, 1, 2).add({0x3B}).bytes, decoded},
      {"unknown block", Gif("GIF89a", 2, 1, 2).add({0x99}).bytes, malformed},
      {"unknown extension", Gif("GIF89a", 2, 1, 2).add({0x21, 0x42, 0}).bytes, malformed},
      {"graphic control of size 5", Gif("GIF89a", 2, 1, 2).add({0x21, 0xF9, 5, 0, 0, 0, 0, 0, 0}).bytes, malformed},
      {"LZW code beyond the table", Gif("GIF89a", 2, 1, 2).add({0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2}).add(packCodes({4, 1, 7}, 3)).bytes, malformed},
      {"data ending inside the image", Gif("GIF89a", 2, 2, 2).add({0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2}).add(packCodes({4, 1}, 3)).bytes, malformed},
      {"minimum code size 12", Gif("GIF89a", 2, 1, 2).add({0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 12, 1, 0, 0}).bytes, malformed},
      {"screen wider than 32767", Gif("GIF89a", 32768, 1, 2).bytes, malformed},
      {"screen of width 0", Gif("GIF89a", 0, 1, 2).bytes, malformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(decodeGif, c.bytes), c.result);
  }
}

TEST(GifCases, LiteralsAreCodesBelowTheClearCodeWhateverTheTableSize) {
  // A 256-colour table with LZW minimum size 2: codes 0-3 are palette indices 0-3.
  std::unique_ptr<TestHost> host;
  ASSERT_EQ(run(decodeGif, Gif("GIF89a", 4, 1, 8).image(0, 0, 4, 1, {0, 1, 2, 3}).add({0x3B}).bytes, &host), decoded);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(host->argb(i, 0), 0xFF000000u | ((uint32_t(i * 40) & 0xF8) << 16) |
                                    ((uint32_t(255 - i) & 0xFC) << 8) | (uint32_t(i) & 0xF8));
}

TEST(GifCases, IndicesAndTransparentIndexBeyondAShortTableStayInside) {
  // A two-entry table; index 3 and transparent index 200 lie beyond it.
  std::unique_ptr<TestHost> host;
  auto bytes = Gif("GIF89a", 2, 1, 1).add({0x21, 0xF9, 4, 1, 0, 0, 200, 0}).image(0, 0, 2, 1, {1, 3}).bytes;
  ASSERT_EQ(run(decodeGif, bytes, &host), decoded);
  EXPECT_EQ(host->flags(), transparencyFlag | colourKeyFlag);
  EXPECT_EQ(host->argb(0, 0), 0xFF28FC00u);
}

TEST(GifCases, RowsOfAnInterlacedImageAtItsOffsetGoToTheirPlaces) {
  // Rows come in the order 0, 2, 1, 3 (the passes from rows 0, 4, 2 and 1) for a 1x4
  // image at column 1, row 1 of a 3x6 screen.
  std::unique_ptr<TestHost> host;
  ASSERT_EQ(run(decodeGif, Gif("GIF89a", 3, 6, 2).image(1, 1, 1, 4, {0, 2, 1, 3}, 0x40).bytes, &host), decoded);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(host->pixel(1, 1 + row) >> 11, uint32_t(row * 40) >> 3) << row;
  EXPECT_EQ(host->pixel(0, 1), 0);
  EXPECT_EQ(host->pixel(1, 0), 0);
}

TEST(GifCases, FullTableKeepsItsEntriesUntilAClear) {
  // Minimum size 2 with a 4-colour table: 4090 codes that each add an entry fill the table
  // (codes 6-4095) at 12 bits; code 4095 afterwards still means the entry made first at
  // 4095.
  std::vector<uint8_t> packed;
  uint32_t bits = 0;
  int count = 0;
  auto put = [&](int code, int width) {
    bits |= uint32_t(code) << count;
    for (count += width; count >= 8; count -= 8, bits >>= 8) packed.push_back(uint8_t(bits));
  };
  int width = 3, next = 6;
  put(4, width);
  put(1, width);  // first code: no entry
  int pixels = 1;
  while (next < 4096) {
    put(1, width);  // adds "previous + 1" at next
    ++pixels;
    if (++next == (1 << width) && width < 12) ++width;
  }
  put(4095, 12);  // entry 4095: "1" then "1"
  pixels += 2;
  put(5, 12);
  if (count > 0) packed.push_back(uint8_t(bits));
  Gif gif("GIF89a", pixels, 1, 2);
  gif.add({0x2C, 0, 0, 0, 0, uint8_t(pixels), uint8_t(pixels >> 8), 1, 0, 0, 2});
  for (size_t at = 0; at < packed.size(); at += 255) {
    size_t n = std::min<size_t>(255, packed.size() - at);
    gif.add({uint8_t(n)}).add(std::vector<uint8_t>(packed.begin() + long(at), packed.begin() + long(at + n)));
  }
  gif.add({0});
  std::unique_ptr<TestHost> host;
  ASSERT_EQ(run(decodeGif, gif.bytes, &host), decoded);
  for (int x = 0; x < pixels; ++x) ASSERT_EQ(host->pixel(x, 0), host->pixel(0, 0)) << x;
}

TEST(WbmpCases, HeaderAndDataLength) {
  struct Case { const char* what; std::vector<uint8_t> bytes; Result result; } cases[] = {
      {"9x2 with 4 data bytes", {0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00}, decoded},
      {"9x2 with 3 data bytes", {0, 0, 9, 2, 0xFF, 0x80, 0x00}, malformed},
      {"type 1", {1, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00}, malformed},
      {"extension header", {0, 0x80, 9, 2, 0xFF, 0x80, 0x00, 0x00}, malformed},
      {"width 32768", {0, 0, 0x82, 0x80, 0x00, 1, 0xFF}, malformed},
      {"width 0", {0, 0, 0, 1}, malformed},
      {"number beyond 31 bits", {0, 0, 0x8F, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1}, malformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(decodeWbmp, c.bytes), c.result);
  }
  std::unique_ptr<TestHost> host;
  ASSERT_EQ(run(decodeWbmp, {0, 0, 9, 2, 0xFF, 0x80, 0x00, 0x00}, &host), decoded);
  EXPECT_EQ(host->argb(8, 0), 0xFFF8FCF8u);
  EXPECT_EQ(host->argb(0, 1), 0xFF000000u);
}

TEST(ImageDecoder, ChoosesTheDecoderByTheFirstBytes) {
  struct Case { std::vector<uint8_t> bytes; Result result; } cases[] = {
      {{0, 0, 1, 1, 0x80}, decoded},          // WBMP
      {{0, 0}, malformed},                    // too short for WBMP
      {{'G', 'I', 'F'}, malformed},           // too short for GIF
      {{0xFF, 0xD8, 0xFF, 0xE0}, malformed},  // too short for JPEG
      {{'B', 'M', 0, 0, 0}, malformed},
  };
  for (const Case& c : cases) EXPECT_EQ(run(decodeImage, c.bytes), c.result);
}

}  // namespace
}  // namespace brevanic::imagecodec::testing
