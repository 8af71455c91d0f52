// Installs from files of the host: "-install", "-installrun", "-transient" and "-ginstall"
// take, besides a
// URL, a path of this computer ("x.jad", "./games/x.jar", "/home/me/x.jad") or a file URL
// with one ("file:///home/me/x.jad"). Such a file is copied into the device's file system,
// into kHostFolder, and the argument becomes its device URL; a JAD takes the JAR its
// MIDlet-Jar-URL names relative to it along. A "file:///" URL names a device file first: it
// is taken from the host only when the device has no such file; "file:////" always names a
// device file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "startup/command_line.h"

namespace brevanic::startup {

// The device folder that receives the host's files.
constexpr const char* kHostFolder = "/Host/";

// Rewrites the install arguments among `arguments` (the application manager's) as above.
// `deviceRoot` is the host folder of the device's root; `deviceFileType` answers for device
// paths. Empty, or the error that names the argument that is no file of either.
std::string bringHostFiles(std::vector<std::string>& arguments,
                           const std::filesystem::path& deviceRoot,
                           const FileTypeQuery& deviceFileType);

}  // namespace brevanic::startup
