#include "platform/user_path.h"

#include <system_error>

namespace brevanic::platform {

std::filesystem::path user_path(std::string_view named) {
  if (named.empty() || named.front() == '/') return std::filesystem::path(named);
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  // Without a current directory (removed under the process) the kernel still resolves the
  // relative path against it, and fails as it must.
  if (error) return std::filesystem::path(named);
  // Appended as bytes: path's operator/ adds one separator and nothing is normalised.
  return here / std::filesystem::path(named);
}

}  // namespace brevanic::platform
