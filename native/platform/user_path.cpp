#include "platform/user_path.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/path_text.h"

namespace brevanic::platform {

std::string user_path(std::string_view named, std::size_t below) {
  if (named.empty() || named.front() == '/') return std::string(named);
  const std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
  // Without a current directory (removed under the process) the kernel still resolves the
  // relative path against it, and fails as it must.
  if (!here) return std::string(named);
  // Appended as bytes: one separator and nothing normalised.
  std::string path = join_path(here.get(), named);
  // A path past the kernel's limit would not open, where the name the user gave, read from
  // the current directory, does; it is left as named, and the kernel reads it from there. So
  // is one whose paths inside would pass the limit where the path itself does not.
  if (path.size() + below >= PATH_MAX) return std::string(named);
  return path;
}

}  // namespace brevanic::platform
