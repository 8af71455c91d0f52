// What "-help" and "-version" print.
#pragma once

#include <cstdint>
#include <string>

namespace brevanic::startup {

// The options with their ranges, the instance directory and the PC keys.
std::string helpText();

// The build identifier as the user sees it (eight hexadecimal digits): "-version" prints it
// and the property "vm.buildID", which the application manager's About box shows, holds it.
std::string buildIdentifierText(std::uint32_t buildIdentifier);

// One line: the product, its version, the build identifier and what it runs.
std::string versionText(std::uint32_t buildIdentifier);

}  // namespace brevanic::startup
