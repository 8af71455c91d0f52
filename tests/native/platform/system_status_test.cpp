// Memory and disk-space figures, and the environment overrides tests rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/disk_space.h"
#include "platform/memory_status.h"

namespace brevanic::platform {
namespace {

// Reads the memory and disk figures, first as the system gives them and then with one text set in
// both override variables, and separately runs the meminfo parser over hand-written texts. The
// first test changes the process environment, so it unsets both variables before its first reading
// and again at its end. The second hands its text straight to the parser and needs no environment.
TEST(SystemStatus, RealFiguresOrTheOverrides) {
  unsetenv("BREVANIC_AVAILABLE_MEMORY");
  unsetenv("BREVANIC_FREE_BYTES");
  EXPECT_GT(available_physical_memory(), 0);
  EXPECT_GT(free_disk_space("/"), 0);
  EXPECT_EQ(free_disk_space("/no/such/folder"), -1);

  // An override counts only if its whole text is a number from zero up; 8589934592 is 2^33, more
  // than 32 bits hold.
  const struct {
    const char* text;
    int64_t memory;  // -2: the real figure
  } cases[] = {{"0", 0}, {"123456", 123456}, {"8589934592", 8589934592}, {"-5", -2},
               {"12k", -2}, {"", -2}};
  for (const auto& c : cases) {
    setenv("BREVANIC_AVAILABLE_MEMORY", c.text, 1);
    setenv("BREVANIC_FREE_BYTES", c.text, 1);
    // The folder does not exist, so -1 shows that the real lookup ran, while a figure such as
    // 123456 can only be the override's.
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

// /proc/meminfo-like texts, well and badly formed: the figure, or -1 for none.
TEST(SystemStatus, MemAvailableOfMeminfoTexts) {
  // The key counts only at a true line start: 255 characters put it just where a 256-byte line
  // buffer would begin its second piece.
  const std::string longLine(600, 'x');
  const struct {
    // A std::string keeps all 39 bytes of the text with a NUL inside.
    std::string text;
    // The kB figure times 1024, held at INT64_MAX: 9007199254740991 kB gives 2^63 - 1024 and still
    // fits.
    int64_t bytes;
  } cases[] = {
      {"MemTotal:  100 kB\nMemFree: 5 kB\nMemAvailable:    2048 kB\n", 2048 * 1024},
      {"MemAvailable:7", 7 * 1024},  // no unit, no line end
      {"MemAvailable: 0 kB\n", 0},
      {"MemTotal: 1 kB\n", -1},
      {"", -1},
      {"MemAvailable: kB\n", -1},
      {"MemAvailable: -5 kB\n", -1},
      {" MemAvailable: 5 kB\n", -1},
      {"memavailable: 5 kB\n", -1},
      {"MemAvailable: 9007199254740992 kB\n", INT64_MAX},  // 2^53 kB: 2^63 bytes
      {"MemAvailable: 99999999999999999999999999 kB\n", INT64_MAX},
      {"MemAvailable: 9007199254740991 kB\n", INT64_C(9007199254740991) * 1024},
      {longLine + "MemAvailable: 5 kB\n" + "MemAvailable: 6 kB\n", 6 * 1024},
      {std::string(255, 'x') + "MemAvailable: 5 kB\nMemAvailable: 6 kB\n", 6 * 1024},
      {std::string("Mem\0Available: 5 kB\nMemAvailable: 6 kB\n", 39), 6 * 1024},
      {"MemAvailable: 12\xff\xfe kB\n", 12 * 1024},
      // As strtoll reads the figure: blanks of every kind and one sign before the digits.
      {"MemAvailable:\t\v +5 kB\n", 5 * 1024},
      {"MemAvailable: -0 kB\n", 0},
      {"MemAvailable: -99999999999999999999 kB\n", -1},
      {"MemAvailable: - 5 kB\n", -1},
      {"MemAvailable: +-5 kB\n", -1},
      {"MemAvailable: 0x10 kB\n", 0},
      {"MemAvailableX: 1 kB\nMemAvailable: 3 kB", 3 * 1024},
  };
  for (const auto& c : cases) EXPECT_EQ(available_memory_in(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace brevanic::platform
