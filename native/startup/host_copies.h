// Where the command line puts the host files an install is made from, declared once: the
// build writes the class side's com.vorx.ams.install.HostFolder from the `k...` line below.
//
// Each install gets a folder of its own in the device folder kHostCopiesFolder, named by a
// number ("/Host/1/"), which holds the JAD or JAR given and the JAR a JAD names beside it.
// The application manager deletes the folder when the install fails and when the suite
// installed from it is removed or replaced by one from elsewhere.
#pragma once

#include <string_view>

namespace brevanic::startup {

inline constexpr std::string_view kHostCopiesFolder = "/Host/";

}  // namespace brevanic::startup
