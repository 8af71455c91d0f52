// The directory properties: where the device keeps its files, its installed suites and the
// suites being installed.
//
//   "File.rootdir"             its value ("/" read as "/Windows"), stored back with a
//                              trailing slash
//   "File.basedir"             the value "/Installed/" becomes <root>appdb/; any other
//                              value stays; when not set, the default table's
//                              "/Windows/appdb/" is recorded, so that class code reads it
//                              instead of its own built-in "/Installed/"
//   "Ams.local-install-dir"    when not set: <root>LocalInstall/
//   "Ams.pending-install-dir"  when not set: <root>PendingInstall/
#pragma once

#include <string>
#include <string_view>

#include "system/property_store.h"

namespace brevanic::startup {

struct Directories {
  std::string root;
  std::string base;  // always with a trailing slash
  std::string localInstall;
  std::string pendingInstall;
};

// Sets the properties as above and answers the native copies of the four directories.
Directories setDirectories(system::PropertyStore& properties);

// "/" for an empty path; a path that ends in '/' or '\' unchanged; else the path and "/".
std::string withTrailingSlash(std::string_view path);

}  // namespace brevanic::startup
