// A path the user names (a command-line argument, an environment variable's value) as the
// path the runtime hands to the kernel. Every such place converts through user_path, and the
// one rule is the kernel's own: a relative path is taken against the current directory at the
// moment it is read (the runtime never changes its directory, so that is the one it was
// started in); nothing else of it changes. So ".." stays a step the kernel takes after the
// links before it ("a/link/.." is the folder holding where the link leads, not "a"); "//",
// "." and a final "/" stay as the kernel reads them (a file named with a final "/" is no
// folder and does not open); every name keeps its bytes, UTF-8 or not; and "~" is a name
// like any other (a shell expands it before the runtime sees it, or nobody does).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brevanic::platform {

// The absolute path of what the user named; empty for an empty name. A relative name stays
// as named where its absolute path, with `below` bytes more for the paths the caller makes
// inside it (a folder's files), would be past the kernel's limit (PATH_MAX), or the current
// directory is gone: the kernel still reads them from there.
std::string user_path(std::string_view named, std::size_t below = 0);

}  // namespace brevanic::platform
