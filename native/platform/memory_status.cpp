#include "platform/memory_status.h"

#include <cstdio>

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
    long long kilobytes = 0;
    if (std::sscanf(line, "MemAvailable: %lld kB", &kilobytes) == 1) {
      result = static_cast<int64_t>(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(file);
  return result;
}

}  // namespace brevanic::platform
