// The options the application manager takes (the class side's command state reads them),
// with the number of arguments each consumes, declared once in manager_options.txt for both
// sides, and the check that a command line left for the manager holds only these. The
// native options are options.h.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace brevanic::startup {

struct ManagerOption {
  const char* name;
  int arguments;  // consumed after the option
};

std::span<const ManagerOption> managerOptions();

// Empty when every argument is a manager option followed by its arguments (an argument
// that begins with '-' is taken as one only after "-password"), with at most one command
// ("-preinstall" may be joined by "-ginstall") and no suite or MIDlet number below 1, or
// when the line launches a program ("-jar JAR CLASS [arguments]", "-suite JAR CLASS
// [arguments]", whose arguments are the program's; the JAR and the class must be given, not
// empty); else the error that names the first wrong argument. `testRunner` is the native test option given ("-tck" ...), a command
// of its own, or empty.
std::string checkManagerArguments(const std::vector<std::string>& arguments,
                                  const std::string& testRunner = {});

// The command of a line checkManagerArguments took ("-install", "-list", ...; "-jar" or
// "-suite" for a launch; the first of "-preinstall" with "-ginstall"); empty when the line
// gives none (the manager's list).
std::string managerCommand(const std::vector<std::string>& arguments);

}  // namespace brevanic::startup
