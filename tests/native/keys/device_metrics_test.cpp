// Screen metrics with the bar heights, the turned screen, and the feature answers.
#include <gtest/gtest.h>

#include "window/screen.h"
#include "keys/device_metrics.h"

namespace brevanic::keys {
namespace {

TEST(DeviceMetrics, BarsAreTallerOnWideScreens) {
  const struct {
    std::int32_t width, height, canvasHeight;
  } cases[] = {{240, 320, 268}, {320, 240, 188}, {321, 480, 376}, {480, 640, 536}};
  for (const auto& c : cases) {
    const ScreenMetrics m = screenMetricsFor(c.width, c.height);
    EXPECT_EQ(m.canvasHeight, c.canvasHeight) << c.width;
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.fullWidth, c.width);
    EXPECT_EQ(m.fullHeight, c.height);
    EXPECT_EQ(m.colourWord, 0xFFFFFF);
    EXPECT_EQ(m.depth, 16);
    EXPECT_EQ(m.flags, 0x1F);
  }
}

// A quarter turn swaps the sides, so 240 by 320 reports width 320 and height 240, and the bar is
// chosen by the turned width.
TEST(DeviceMetrics, FollowTheTurnedScreen) {
  window::Screen& screen = window::screen();
  ASSERT_TRUE(screen.configure(240, 320, 90));
  EXPECT_EQ(OPL_midp_screenMetrics().width, 320);
  EXPECT_EQ(OPL_midp_screenMetrics().canvasHeight, 240 - 52);
  // Turned back, which also leaves the shared screen upright for later tests.
  ASSERT_TRUE(screen.configure(240, 320, 0));
  EXPECT_EQ(OPL_midp_screenMetrics().fullHeight, 320);
}

TEST(DeviceMetrics, OnlyTheVibratorIsOffered) {
  // Starts at -1 so that a negative feature number is refused too.
  for (std::int32_t feature = -1; feature <= 16; ++feature)
    EXPECT_EQ(OPL_midp_isFeatureSupported(feature), feature == 1) << feature;
}

}  // namespace
}  // namespace brevanic::keys
