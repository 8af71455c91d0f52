// The search of the device for suites to install from storage: JAD and JAR files on the
// storage cards and anywhere in the device's own file system (its root, never the host's).
#pragma once

#include <string>
#include <vector>

#include "files/file_layer.h"

namespace brevanic::ams {

// The longest result, in UTF-16 units; files that would pass it are not offered.
inline constexpr std::size_t kInstallScanCapacity = 6400;
// File and folder names must be shorter than this (a JAR of any name length is taken).
inline constexpr std::size_t kInstallScanNameLimit = 65;

// Every installable file as its device path ("/" separators) followed by ";": first those
// of the storage cards (the folders of the root named in cardNames, at most nine, the last
// first), then those of the root, whose card folders are not searched again. A file is
// taken when its name ends in ".jar", or ends in ".jad" and is short enough and not hidden,
// ignoring case; a folder is searched when its name is short enough and it is a plain folder
// (not hidden, not read-only).
std::u16string scanInstallFiles(files::FileLayer& layer,
                                const std::vector<std::u16string>& cardNames);

}  // namespace brevanic::ams
