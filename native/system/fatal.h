// Fatal errors and assertions: one line to the debug output, then the process ends.
#pragma once

#include <string>
#include <string_view>

namespace brevanic::system {

// "OPL_os_fatalError: " followed by at most 1005 characters of the message, each outside
// Latin-1 shown as '?'.
std::u16string fatalErrorText(std::u16string_view message);

// Writes the fatal-error text and ends the process with a failure status.
[[noreturn]] void OPL_os_fatalError(std::u16string_view message);

// "\r\n*** ASSERTION FAILED in <file>(<line>):\r\n<expression>\r\n"
std::u16string assertionText(const char* file, int line, const char* expression);

// Writes the assertion text and stops the process with a trap.
[[noreturn]] void assertionFailed(const char* file, int line, const char* expression);

}  // namespace brevanic::system

// Checked in every build; a failure names the expression as written.
#define BREVANIC_ASSERT(expression)                                               \
  ((expression) ? static_cast<void>(0)                                            \
                : ::brevanic::system::assertionFailed(__FILE__, __LINE__, #expression))
