#include "codemap/image_maps.h"

#include <gtest/gtest.h>

#include "codemap/code_map_builder.h"
#include "low_page.h"

namespace brevanic::codemap {
namespace {

std::vector<uint32_t> oneSiteMap(uint32_t start, uint32_t mask) {
  CodeMapBuilder builder(start);
  EXPECT_TRUE(builder.addCallSite(start + 8, std::vector<uint32_t>{mask}));
  return builder.finish(start + 0x100);
}

TEST(ImageMaps, EveryRegionOfTheTrailerIsRegistered) {
  LowPage page;
  // The trailer lists the higher region first; the lower one must still be found.
  uint32_t high = page.base(), low = page.put(high, oneSiteMap(0x00200000, 0x1));
  uint32_t trailer = page.put(low, oneSiteMap(0x00100000, 0x2));
  page.put(trailer, {2, high, low, 0x00100000});
  CodeMap maps;
  ASSERT_EQ(registerImageMaps(maps, trailer), nullptr);
  EXPECT_EQ(maps.maskWord(0x00200008, 0), 0x1u);
  EXPECT_EQ(maps.maskWord(0x00100008, 0), 0x2u);
  EXPECT_EQ(maps.regions()[0].number, CodeMap::kImageRegion);

  page.set(low + 4 * 3, 0x10000);  // the second map's entry count now runs past its code
  CodeMap broken;
  EXPECT_NE(registerImageMaps(broken, trailer), nullptr);
}

}  // namespace
}  // namespace brevanic::codemap
