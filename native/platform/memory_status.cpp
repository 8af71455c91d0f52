#include "platform/memory_status.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/environment_number.h"

namespace brevanic::platform {

int64_t available_physical_memory() {
  if (std::optional<int64_t> value = environment_number("BREVANIC_AVAILABLE_MEMORY"))
    return *value;
  std::FILE* file = std::fopen("/proc/meminfo", "re");
  if (file == nullptr)
    return -1;
  int64_t result = -1;
  char line[256];
  while (std::fgets(line, sizeof line, file) != nullptr) {
    // "MemAvailable:", blanks, the kilobytes.
    constexpr std::string_view kName = "MemAvailable:";
    if (std::string_view(line).substr(0, kName.size()) != kName) continue;
    char* end = nullptr;
    const long long kilobytes = std::strtoll(line + kName.size(), &end, 10);
    if (end != line + kName.size()) result = static_cast<int64_t>(kilobytes) * 1024;
    break;
  }
  std::fclose(file);
  return result;
}

}  // namespace brevanic::platform
