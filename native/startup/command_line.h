// The argument list of the process: at most 20 arguments, the first of them the program
// name "vorx.exe". Arguments are byte strings, taken as UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brevanic::startup {

constexpr size_t kMaxArguments = 20;
constexpr const char* kProgramName = "vorx.exe";

// Splits a command line: arguments are separated by blanks and line feeds; one that starts
// with '"' runs to the next '"' (neither is part of it, and "" is an empty argument), and a
// quoted argument without its closing quote is dropped and ends the line; any other runs to
// the next separator, quotes included. Arguments beyond the 20th are passed over.
std::vector<std::string> splitCommandLine(std::string_view line);

// The arguments the system started the process with (argv without argv[0]), behind the
// program name, and as many of them as fit.
std::vector<std::string> argumentsOf(int argc, const char* const* argv);

// The kind of a device path, as the file layer answers it: -1 missing, 1 file, 2 folder.
using FileTypeQuery = std::function<int(std::u16string_view devicePath)>;

// The manager's arguments that install the device's preinstalled suites, when it still has to:
// "\Windows\appdb\selector.utf" is no file and "\Windows\JPreinstall\" is a folder. Empty
// when it need not.
std::vector<std::string> preinstallArguments(const FileTypeQuery& fileType);

}  // namespace brevanic::startup
