// Installs from files of the host: "-install", "-installrun", "-transient" and "-ginstall"
// take, besides a URL, a path of this computer ("x.jad", "./games/x.jar", "/home/me/x.jad")
// or a file URL with one ("file:///home/me/x.jad"), read as platform/user_path.h reads a path
// the user names (a file URL's path is absolute, its %-escapes bytes). Such a file is copied into a folder of its own in the
// device's file system (host_copies.h), and the argument becomes its device URL; a JAD takes
// the JAR its MIDlet-Jar-URL names beside it along. A "file:///" URL names a device file
// first: it is taken from the host only when the device has no such file; "file:////" always
// names a device file.
//
// An http or https URL without a server ("http://", "http:///a.jad") and a file URL without a
// path ("file:", "file:///") are refused as well. Refused, with nothing copied: what is no regular file (a folder, a missing file), a file
// whose symbolic links lead out of the folder it was given in, and a JAD whose
// MIDlet-Jar-URL is a file URL, an absolute path or a path out of the JAD's folder, or
// names no regular file there (a JAR URL of another scheme is left to the installer), and a
// file whose name is not UTF-8 or holds a "\": the device's file system cannot hold it under
// its own name (a "\" separates folders there), and one whose copy's device path would be
// longer than the device names (files/device_root.h). A path with a NUL byte (a URL's "%00") names
// no file of this computer. A file URL whose path is not UTF-8 is this computer's file when it has one under those bytes;
// else it is left to the installer, whose file connection reads its escapes.
// Copies are written with this instance's own modes, not the source's.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "startup/command_line.h"
#include "startup/host_copies.h"

namespace brevanic::startup {

// Rewrites the install arguments among `arguments` (the application manager's) as above.
// `deviceRoot` is the host folder of the device's root; `deviceFileType` answers for device
// paths; the folders made for copies are added to `made` when given. Empty, or the error
// that names the argument that is no file of either.
std::string bringHostFiles(std::vector<std::string>& arguments,
                           const std::string& deviceRoot,
                           const FileTypeQuery& deviceFileType,
                           std::vector<std::filesystem::path>* made = nullptr);

}  // namespace brevanic::startup
