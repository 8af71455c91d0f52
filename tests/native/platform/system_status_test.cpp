// Memory and disk-space figures, and the environment overrides tests rely on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/disk_space.h"
#include "platform/memory_status.h"

namespace brevanic::platform {
namespace {

TEST(SystemStatus, RealFiguresOrTheOverrides) {
  unsetenv("BREVANIC_AVAILABLE_MEMORY");
  unsetenv("BREVANIC_FREE_BYTES");
  EXPECT_GT(available_physical_memory(), 0);
  EXPECT_GT(free_disk_space("/"), 0);
  EXPECT_EQ(free_disk_space("/no/such/folder"), -1);

  const struct {
    const char* text;
    int64_t memory;  // -2: the real figure
  } cases[] = {{"0", 0}, {"123456", 123456}, {"8589934592", 8589934592}, {"-5", -2},
               {"12k", -2}, {"", -2}};
  for (const auto& c : cases) {
    setenv("BREVANIC_AVAILABLE_MEMORY", c.text, 1);
    setenv("BREVANIC_FREE_BYTES", c.text, 1);
    if (c.memory == -2) {
      EXPECT_GT(available_physical_memory(), 0) << c.text;
      EXPECT_EQ(free_disk_space("/no/such/folder"), -1) << c.text;
    } else {
      EXPECT_EQ(available_physical_memory(), c.memory) << c.text;
      EXPECT_EQ(free_disk_space("/no/such/folder"), c.memory) << c.text;
    }
  }
  unsetenv("BREVANIC_AVAILABLE_MEMORY");
  unsetenv("BREVANIC_FREE_BYTES");
}

}  // namespace
}  // namespace brevanic::platform
