// The numbers the file layer and its class-side callers share, declared once: the build writes
// com.vorx.io.FileCodes from the `k...` lines below, and com.vorx.io.NativeFile and its users
// name those constants.
#pragma once

#include <cstdint>

namespace brevanic::files {

// Answers of the layer's operations.
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kFailure = -1;
inline constexpr std::int32_t kEndOfFile = -3;
// Answer of checkRoot() for a path that is not the base directory.
inline constexpr std::int32_t kOtherRoot = 3;

// Open modes, combinable.
inline constexpr std::int32_t kModeRead = 1;
inline constexpr std::int32_t kModeWrite = 2;

// Answers of getType().
inline constexpr std::int32_t kTypeMissing = -1;
inline constexpr std::int32_t kTypeFile = 1;
inline constexpr std::int32_t kTypeDirectory = 2;

// Modes of checkName(): the name of a file, of a folder, or a listing filter ("*" allowed).
inline constexpr std::int32_t kNameFile = 1;
inline constexpr std::int32_t kNameDirectory = 2;
inline constexpr std::int32_t kNameFilter = 3;

}  // namespace brevanic::files
