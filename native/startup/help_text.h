// What "-help" and "-version" print.
#pragma once

#include <string>

namespace brevanic::startup {

// The options with their ranges, the instance directory and the PC keys.
std::string helpText();

// One line: the product, its version and what it runs.
std::string versionText();

}  // namespace brevanic::startup
