// Free space of the volume that holds a path, in bytes available to this user, or -1 when
// it cannot be learnt. The environment variable BREVANIC_FREE_BYTES (decimal bytes)
// replaces the figure for every volume, for tests.
#pragma once

#include <cstdint>
#include <filesystem>

namespace brevanic::platform {

int64_t free_disk_space(const std::filesystem::path& path);

}  // namespace brevanic::platform
