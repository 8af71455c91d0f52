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

// The runtime's own trace lines (what a stand-in for a device service did, such as a beep),
// kept out of the program's output: written to the debug output only while the environment
// variable BREVANIC_TRACE is set and not empty (read at every call).
void trace_write(std::string_view text);

// Reads BREVANIC_DEBUG_LOG again (it is read once, on the first write).
void reopen_debug_output();

}  // namespace brevanic::platform
