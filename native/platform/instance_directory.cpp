#include "platform/instance_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/user_path.h"

namespace brevanic::platform {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// $HOME, or the current directory when it is not set (the static runtime cannot consult
// the password database).
std::filesystem::path home_directory() {
  std::string home = environment("HOME");
  return home.empty() ? std::filesystem::current_path() : user_path(home);
}

// The folder as the kernel reaches it; a final "/" is dropped, which changes nothing for a
// folder, so that the instance is named alike however the variable ends.
std::filesystem::path folder_path(const std::filesystem::path& named) {
  std::string text = named.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::filesystem::path instance_directory() {
  std::string home = environment("BREVANIC_HOME");
  if (!home.empty())
    return folder_path(user_path(home));
  std::filesystem::path data = environment("XDG_DATA_HOME");
  if (!data.is_absolute())
    data = home_directory() / ".local" / "share";
  return folder_path(data) / "brevanic";
}

std::error_code create_directory_tree(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::path partial;
  for (const std::filesystem::path& part : directory) {
    partial /= part;
    if (partial == partial.root_path())
      continue;
    if (mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST)
      continue;
    return std::error_code(errno, std::generic_category());
  }
  if (!std::filesystem::is_directory(directory, error))
    return error ? error : std::make_error_code(std::errc::not_a_directory);
  return {};
}

}  // namespace brevanic::platform
