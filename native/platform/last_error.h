// The calling thread's errno as an error code, for the POSIX calls of the platform layer.
#pragma once

#include <cerrno>
#include <system_error>

namespace brevanic::platform {

inline std::error_code last_error() { return std::error_code(errno, std::generic_category()); }

}  // namespace brevanic::platform
