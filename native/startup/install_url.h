// The install URL that "-ginstall" hands to the running instance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brevanic::startup {

// "file:\" at the start becomes "file:///", else "wsp://" at the start becomes "http://"
// (both exact case); then every '\' becomes '/'.
std::string normaliseInstallUrl(std::string_view url);

// Normalises, in place, the argument that follows each "-ginstall" (which is then not read
// as an option itself), and answers the index of the last one so normalised; 0 when there
// is none.
size_t normaliseInstallArguments(std::vector<std::string>& arguments);

}  // namespace brevanic::startup
