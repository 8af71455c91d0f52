/*
 * Asks statvfs for the volume's figures unless the environment supplies one.
 */
#include "platform/disk_space.h"

#include <sys/statvfs.h>

#include "platform/environment_number.h"

namespace brevanic::platform {

int64_t free_disk_space(const std::filesystem::path& path) {
  if (std::optional<int64_t> value = environment_number("BREVANIC_FREE_BYTES"))
    return *value;
  struct statvfs info;
  if (statvfs(path.c_str(), &info) != 0)
    return -1;
  // Both factors are widened before multiplying: 2000000 blocks of 4096 bytes exceed 32 bits.
  return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

}  // namespace brevanic::platform
