/*
 * Joins folder and name as text: "a" or "a/" with "b" gives "a/b".
 */
#include "platform/path_text.h"

namespace brevanic::platform {

std::string join_path(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace brevanic::platform
