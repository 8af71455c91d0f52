/*
 * Produces argument lists from a command line, from argv, or from the state of the device's files;
 * the first two start with the program name, which counts towards kMaxArguments.
 */
#include "startup/command_line.h"

namespace brevanic::startup {
namespace {

bool isSeparator(char c) { return c == ' ' || c == '\n'; }

}  // namespace

// The line `-run "a b" x"y` gives the program name, then -run, a b and x"y. No separator is needed
// after a closing quote: `"a"b` gives a and b.
std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> arguments{kProgramName};
  size_t i = 0;
  for (;;) {
    while (i < line.size() && isSeparator(line[i]))
      ++i;
    if (i == line.size())
      break;
    std::string_view token;
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos)
        break;
      token = line.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      size_t end = i;
      while (end < line.size() && !isSeparator(line[end]))
        ++end;
      token = line.substr(i, end - i);
      i = end;
    }
    if (arguments.size() < kMaxArguments)
      arguments.emplace_back(token);
  }
  return arguments;
}

std::vector<std::string> argumentsOf(int argc, const char* const* argv) {
  std::vector<std::string> arguments{kProgramName};
  for (int i = 1; i < argc && arguments.size() < kMaxArguments; ++i)
    arguments.emplace_back(argv[i]);
  return arguments;
}

// Unlike the other two lists, this one lacks the program name, and an empty result means there is
// nothing to install.
std::vector<std::string> preinstallArguments(const FileTypeQuery& fileType) {
  constexpr int kFile = 1;
  constexpr int kFolder = 2;
  if (fileType(u"\\Windows\\appdb\\selector.utf") != kFile &&
      fileType(u"\\Windows\\JPreinstall\\") == kFolder)
    return {"-preinstall", "\\Windows\\JPreinstall\\"};
  return {};
}

}  // namespace brevanic::startup
