#include "platform/memory_status.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/environment_number.h"

namespace brevanic::platform {

int64_t available_memory_in(std::FILE* meminfo) {
  // Lines of "name:", blanks, a figure and its unit; of each the start is kept, and only the
  // start of a line (not the rest of a long one) is taken for a name.
  constexpr std::string_view kName = "MemAvailable:";
  char line[256];
  std::size_t length = 0;
  for (;;) {
    const int c = std::getc(meminfo);
    if (c != '\n' && c != EOF) {
      if (length < sizeof line - 1) line[length++] = static_cast<char>(c);
      continue;
    }
    line[length] = '\0';
    if (std::string_view(line, length).substr(0, kName.size()) == kName) {
      char* end = nullptr;
      const long long kilobytes = std::strtoll(line + kName.size(), &end, 10);
      if (end == line + kName.size() || kilobytes < 0) return -1;
      return kilobytes > INT64_MAX / 1024 ? INT64_MAX : static_cast<int64_t>(kilobytes) * 1024;
    }
    if (c == EOF) return -1;
    length = 0;
  }
}

int64_t available_physical_memory() {
  if (std::optional<int64_t> value = environment_number("BREVANIC_AVAILABLE_MEMORY"))
    return *value;
  std::FILE* file = std::fopen("/proc/meminfo", "re");
  if (file == nullptr)
    return -1;
  const int64_t result = available_memory_in(file);
  std::fclose(file);
  return result;
}

}  // namespace brevanic::platform
