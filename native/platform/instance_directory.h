// The instance directory: where this installation keeps its state (the device file system
// root, the registry file, the single-instance lock). It is $BREVANIC_HOME when that is set
// and not empty, else "brevanic" in the user's data directory: $XDG_DATA_HOME when that is
// an absolute path, else ~/.local/share ($HOME, or the current directory without it).
#pragma once

#include <string>
#include <system_error>

namespace brevanic::platform {

// The directory the environment names, as an absolute path (relative only where user_path
// leaves a name relative: below a current directory too deep for the paths inside the
// directory to join to); it may not exist yet.
std::string instance_directory();

// The folder of an instance directory that is the root of the device's file system.
constexpr const char* kDeviceRootFolder = "root";

// Creates `directory` and its missing parents (new ones readable by the user alone).
std::error_code create_directory_tree(const std::string& directory);

}  // namespace brevanic::platform
