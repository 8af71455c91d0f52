// GIF, WBMP and JPEG files made by outside tools decode to what those tools' own decoders
// give: giftopnm for GIF, wbmptopbm for WBMP, djpeg of the same libjpeg-turbo for JPEG.

#include <gtest/gtest.h>

#include "test_files.h"
#include "test_host.h"

namespace brevanic::imagecodec::testing {
namespace {

std::string made(const std::string& name) { return madeFiles() + "/" + name; }

Failure refusal(Decoder decode, const std::string& name) {
  TestHost host(readFile(made(name)));
  try {
    host.decode(decode);
  } catch (const GraphicsFailure& e) {
    return e.failure;
  }
  ADD_FAILURE() << name << " decoded";
  return Failure::kOutOfMemory;
}

// Pixels of the reference whose 5-6-5 value differs from the decoded one at (left, top) on,
// beyond tolerance steps in any 5-6-5 channel.
int differences(const TestHost& host, const Netpbm& reference, int left, int top, int tolerance = 0) {
  int wrong = 0;
  for (int y = 0; y < reference.height; ++y)
    for (int x = 0; x < reference.width; ++x) {
      uint16_t want = rgbTo565(reference.rgb[size_t(y) * reference.width + x]);
      uint16_t got = host.pixel(left + x, top + y);
      int dr = std::abs((want >> 11) - (got >> 11)), dg = std::abs(((want >> 5) & 63) - ((got >> 5) & 63)),
          db = std::abs((want & 31) - (got & 31));
      if (std::max({dr, dg, db}) > tolerance && wrong++ < 3)
        ADD_FAILURE() << "pixel " << x << "," << y << ": want " << std::hex << want << " got " << got;
    }
  return wrong;
}

TEST(Gif, ToolMadeFilesGiveGiftopnmPixels) {
  struct Case { const char* name; int screenWidth, screenHeight, left, top; } cases[] = {
      {"plain87a", 70, 46, 0, 0},   {"interlaced", 70, 46, 0, 0}, {"offset", 100, 80, 12, 7},
      {"localtable", 100, 80, 12, 7}, {"animated", 70, 46, 0, 0},  {"comment", 70, 46, 0, 0},
      {"twocolours", 37, 23, 0, 0}, {"large", 320, 240, 0, 0},    {"transparent", 70, 46, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host(readFile(made(std::string(c.name) + ".gif")));
    ASSERT_NO_THROW(host.decode(decodeGif));
    EXPECT_EQ(host.misuse(), "");
    ASSERT_EQ(host.width(), c.screenWidth);
    ASSERT_EQ(host.height(), c.screenHeight);
    Netpbm reference = readNetpbm(made(std::string(c.name) + ".ppm"));
    ASSERT_GT(reference.width, 0);
    Netpbm alpha = readNetpbm(made(std::string(c.name) + ".alpha.pgm"));
    if (alpha.width == 0) {
      EXPECT_EQ(differences(host, reference, c.left, c.top), 0);
      EXPECT_EQ(host.flags() & colourKeyFlag, 0);
      continue;
    }
    // The transparent index is a colour key: its pixels, and any other of the key's 5-6-5
    // value, are transparent; the rest show giftopnm's colours.
    ASSERT_EQ(host.flags(), transparencyFlag | colourKeyFlag);
    int clear = 0, wrong = 0;
    for (int y = 0; y < alpha.height; ++y)
      for (int x = 0; x < alpha.width; ++x) {
        bool transparent = (host.argb(x, y) >> 24) == 0;
        uint32_t want = reference.rgb[size_t(y) * alpha.width + x];
        if (alpha.rgb[size_t(y) * alpha.width + x] == 0) {
          clear++;
          wrong += !transparent;
        } else {
          wrong += transparent ? rgbTo565(want) != host.transparentColor() : rgbTo565(want) != host.pixel(x, y);
        }
      }
    EXPECT_GT(clear, 0);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Gif, UnsupportedHeaderIsRefused) {
  EXPECT_EQ(refusal(decodeGif, "refused88a.gif"), Failure::kIllegalArgument);
}

TEST(Wbmp, ToolMadeFilesGiveWbmptopbmPixels) {
  for (const char* name : {"rose", "small"}) {
    SCOPED_TRACE(name);
    TestHost host(readFile(made(std::string(name) + ".wbmp")));
    ASSERT_NO_THROW(host.decode(decodeWbmp));
    EXPECT_EQ(host.misuse(), "");
    Netpbm reference = readNetpbm(made(std::string(name) + ".ref.pbm"));
    ASSERT_EQ(host.width(), reference.width);
    ASSERT_EQ(host.height(), reference.height);
    EXPECT_EQ(differences(host, reference, 0, 0), 0);
  }
}

TEST(Jpeg, CjpegFilesGiveDjpegPixels) {
#if defined(__arm__)
  // libjpeg's plain C code on ARM may round a sample differently from djpeg's SIMD code.
  const int tolerance = 1;
#else
  const int tolerance = 0;
#endif
  for (const char* name : {"baseline420", "sampled422", "sampled444", "progressive", "gray",
                           "restart1row", "restart3blocks", "truncated"}) {
    SCOPED_TRACE(name);
    TestHost host(readFile(made(std::string(name) + ".jpg")));
    ASSERT_NO_THROW(host.decode(decodeJpeg));
    EXPECT_EQ(host.misuse(), "");
    Netpbm reference = readNetpbm(made(std::string(name) + ".ref.pnm"));
    ASSERT_GT(reference.width, 0);
    ASSERT_EQ(host.width(), reference.width);
    ASSERT_EQ(host.height(), reference.height);
    EXPECT_EQ(differences(host, reference, 0, 0, tolerance), 0);
    EXPECT_EQ(host.flags(), 0);
  }
}

TEST(Jpeg, CutBeforeTheScanOrCmykIsRefused) {
  EXPECT_EQ(refusal(decodeJpeg, "headeronly.jpg"), Failure::kIllegalArgument);
  EXPECT_EQ(refusal(decodeJpeg, "cmyk.jpg"), Failure::kIllegalArgument);
}

}  // namespace
}  // namespace brevanic::imagecodec::testing
