// PngSuite against libpng: every valid file gives libpng's pixels (after the 5-6-5 and
// alpha conversion) except where the decoder knowingly differs, and every corrupted file
// (x*.png) is refused.

#include <gtest/gtest.h>

#include <map>

#include "libpng_reference.h"
#include "test_files.h"
#include "test_host.h"

namespace brevanic::imagecodec::testing {
namespace {

// Colour keys live in 5-6-5: a pixel whose 5-6-5 value equals the key's is transparent too,
// though its 8- or 16-bit samples differ from the tRNS value.
const std::map<std::string, const char*> keyOn565 = {
    {"tbbn2c16.png", "RGB key, 16-bit"},
    {"tbgn2c16.png", "RGB key, 16-bit"},
    {"tbrn2c08.png", "RGB key"},
};

std::string suite() { return testData() + "/pngsuite/"; }

TEST(PngSuite, ValidFilesGiveLibpngPixels) {
  auto names = filesIn(suite(), ".png");
  ASSERT_GT(names.size(), 150u) << "PngSuite not found under " << suite();
  for (const std::string& name : names) {
    if (name[0] == 'x') continue;
    SCOPED_TRACE(name);
    auto file = readFile(suite() + name);
    int width = 0, height = 0;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(libpngRead(file, width, height, expected));
    TestHost host(file);
    try {
      host.decode(decodePng);
    } catch (const GraphicsFailure& e) {
      ADD_FAILURE() << "refused";
      continue;
    }
    EXPECT_EQ(host.misuse(), "");
    ASSERT_EQ(host.width(), width);
    ASSERT_EQ(host.height(), height);
    bool keyed = keyOn565.count(name) != 0;
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint32_t want = expected[size_t(y) * width + x], got = host.argb(x, y);
        uint32_t wantAlpha = want >> 24, gotAlpha = got >> 24;
        bool colourOk = wantAlpha == 0 || host.pixel(x, y) == rgbTo565(want);
        bool alphaOk = gotAlpha == wantAlpha ||
                       (keyed && wantAlpha == 255 && gotAlpha == 0 &&
                        rgbTo565(want) == host.transparentColor());
        if ((!colourOk || !alphaOk) && wrong++ < 3)
          ADD_FAILURE() << "pixel " << x << "," << y << ": libpng " << std::hex << want
                        << ", decoded " << got;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PngSuite, CorruptedFilesAreRefused) {
  auto names = filesIn(suite(), ".png");
  int corrupted = 0;
  for (const std::string& name : names) {
    if (name[0] != 'x') continue;
    SCOPED_TRACE(name);
    ++corrupted;
    TestHost host(readFile(suite() + name));
    try {
      host.decode(decodePng);
      ADD_FAILURE() << "decoded";
    } catch (const GraphicsFailure& e) {
      EXPECT_EQ(e.failure, Failure::kIllegalArgument);
    }
  }
  EXPECT_EQ(corrupted, 14);
}

}  // namespace
}  // namespace brevanic::imagecodec::testing
