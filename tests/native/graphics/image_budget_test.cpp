#include "graphics/image_budget.h"

#include <gtest/gtest.h>

#include "graphics/graphics_failure.h"
#include "system/image_budget_setting.h"
#include "system/property_store.h"

namespace brevanic::graphics {
namespace {

TEST(ImageBudget, ParsesTheLimitProperty) {
  struct Case {
    const char* value;
    std::uint64_t limit;
  } cases[] = {
      {"262144", 262144},    {"256K", 262144},   {"256k", 262144},     {"3M", 3 * 1048576},
      {"3m", 3145728},       {"100X", 0},        {"", 0},              {"K", 0},
      // Below what the platform's own pictures need, whatever the unit.
      {"262143", 0},         {"100000", 0},      {"100K", 0},          {"100", 0},
      {"-5", 0},             {"10KB", 0},        {"2047M", 2146435072}, {"2048m", 0},
      {"2097151K", 0x7FFFFC00}, {"2147483647", 0x7FFFFFFF}, {"2147483648", 0}, {" 5", 0},
      {"0", 0},              {"0K", 0},          {"8MB", 0},           {"1G", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(system::parseImageBufferLimit(c.value), c.limit) << c.value;
  EXPECT_EQ(system::parseImageBufferLimit(nullptr), 0u);
}

TEST(ImageBudget, AValueThatNamesNoLimitKeepsTheDefault) {
  system::OPL_os_setProperty("com.vorx.imagebufferlimit", "bogus");
  imageBudget() = ImageBudget{};
  chargeImageBudget(1000);
  EXPECT_EQ(imageBudget().limitBytes, 2u * 1048576);
  system::OPL_os_setProperty("com.vorx.imagebufferlimit", "");
  imageBudget() = ImageBudget{};
}

int collections = 0;
std::uint64_t freedByCollection = 0;

std::int32_t collectFreeing(std::int32_t code) {
  ++collections;
  if (code == 1) releaseImageBudget(freedByCollection);
  return 0;
}

TEST(ImageBudget, OverTheLimitCollectsThenCompactsThenRefuses) {
  system::OPL_os_setProperty("com.vorx.imagebufferlimit", "256K");
  imageBudget() = ImageBudget{};
  setImageBudgetHeapControl(collectFreeing);
  collections = 0;
  freedByCollection = 0;

  chargeImageBudget(262100);
  EXPECT_EQ(imageBudget().limitBytes, 262144u);
  EXPECT_EQ(collections, 0);
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(chargeImageBudget(100), GraphicsFailure);
  EXPECT_THROW(chargeImageBudget(100), GraphicsFailure);
  // The user learns once which setting stands in the way.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "brevanic: an image of 100 bytes does not fit the image budget (262100 of 262144 bytes "
            "in use); -Dcom.vorx.imagebufferlimit=SIZE sets the budget (for instance 8M)\n");
  EXPECT_EQ(collections, 4);
  EXPECT_EQ(imageBudget().usedBytes, 262100u);

  freedByCollection = 600;  // the compaction's finalisers free a surface
  collections = 0;
  chargeImageBudget(100);
  EXPECT_EQ(collections, 2);
  EXPECT_EQ(imageBudget().usedBytes, 261600u);

  // The property is read once only.
  system::OPL_os_setProperty("com.vorx.imagebufferlimit", "");
  EXPECT_EQ(imageBudget().limitBytes, 262144u);
  setImageBudgetHeapControl(nullptr);
  imageBudget() = ImageBudget{};
}

}  // namespace
}  // namespace brevanic::graphics
