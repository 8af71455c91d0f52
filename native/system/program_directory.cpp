/*
 * Reads the link /proc/self/exe, which Linux points at the running executable, and cuts the path
 * before its last slash.
 */
#include "system/program_directory.h"

#include <unistd.h>

#include <climits>

namespace brevanic::system {

std::string programDirectory() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return ".";
  // readlink writes no terminating zero, so the length bounds the string.
  const std::string executable(path, static_cast<size_t>(length));
  const size_t slash = executable.rfind('/');
  return slash == std::string::npos ? "." : executable.substr(0, slash);
}

}  // namespace brevanic::system
