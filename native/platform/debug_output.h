// The debug output: where console lines, fatal errors and assertion texts end up. The text
// (UTF-8, converted from UTF-16 by the caller's debug sink) goes to standard error, or is
// appended to the file named by the environment variable BREVANIC_DEBUG_LOG when that is
// set and not empty. Each call hands its text to the kernel with a single write(), so
// texts written by different threads never interleave; nothing is added to the text, which
// carries its own line ends.
#pragma once

#include <string_view>

namespace brevanic::platform {

void debug_write(std::string_view text);

// Reads BREVANIC_DEBUG_LOG again (it is read once, on the first write).
void reopen_debug_output();

}  // namespace brevanic::platform
