// Paths as the plain text the kernel takes. The start path names a few paths (the instance
// folder, its lock, its channel's socket, the registry file, the device root) before the
// first frame; kept as text they cost no component split of a path object.
#pragma once

#include <string>
#include <string_view>

namespace brevanic::platform {

// `name` inside `folder`, with one "/" between them unless the folder is empty or already
// ends with one; nothing else of either changes (the join of a path object's "/", for a
// relative name).
std::string join_path(std::string_view folder, std::string_view name);

}  // namespace brevanic::platform
