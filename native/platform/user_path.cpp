#include "platform/user_path.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/path_text.h"

namespace brevanic::platform {

std::string user_path(std::string_view named) {
  if (named.empty() || named.front() == '/') return std::string(named);
  const std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
  // Without a current directory (removed under the process) the kernel still resolves the
  // relative path against it, and fails as it must.
  if (!here) return std::string(named);
  // Appended as bytes: one separator and nothing normalised.
  return join_path(here.get(), named);
}

}  // namespace brevanic::platform
