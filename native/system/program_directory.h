#pragma once

#include <string>

namespace brevanic::system {

// The folder of the running executable, without a final "/" ("." when it cannot be read):
// the texts and the application manager's pictures lie there.
std::string programDirectory();

}  // namespace brevanic::system
