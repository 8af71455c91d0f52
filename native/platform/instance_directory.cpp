#include "platform/instance_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/path_text.h"
#include "platform/user_path.h"

namespace brevanic::platform {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The folder as the kernel reaches it; a final "/" is dropped, which changes nothing for a
// folder, so that the instance is named alike however the variable ends.
std::string folder_path(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Room for the paths the runtime makes inside an instance directory: the device's deepest (its
// root folder and 258 UTF-16 units of up to three bytes each) and its own files, which are
// shorter. A relative name left as named below a deep current directory keeps them openable.
constexpr std::size_t kPathsInside = 1024;

bool mkdir_or_exists(const std::string& path) {
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::string instance_directory() {
  std::string home = environment("BREVANIC_HOME");
  if (!home.empty())
    return folder_path(user_path(home, kPathsInside));
  std::string data = environment("XDG_DATA_HOME");
  if (!data.empty() && data.front() == '/')
    return join_path(folder_path(data), "brevanic");
  // Below $HOME, or below the current directory when it is not set (the static runtime
  // cannot consult the password database).
  return user_path(join_path(environment("HOME"), ".local/share/brevanic"), kPathsInside);
}

std::error_code create_directory_tree(const std::string& directory) {
  // Each folder on the way, from the first below the root; "//" and a final "/" name the
  // same folders as one "/" and none.
  for (size_t slash = directory.find('/', 1); slash != std::string::npos;
       slash = directory.find('/', slash + 1)) {
    if (directory[slash - 1] == '/') continue;
    if (!mkdir_or_exists(directory.substr(0, slash)))
      return std::error_code(errno, std::generic_category());
  }
  if (!directory.empty() && directory.back() != '/' && !mkdir_or_exists(directory))
    return std::error_code(errno, std::generic_category());
  // What the kernel answers for the folder itself (a link to nothing: no such file).
  struct stat status;
  if (stat(directory.c_str(), &status) != 0) return std::error_code(errno, std::generic_category());
  if (!S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  return {};
}

}  // namespace brevanic::platform
