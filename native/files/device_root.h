// The device's file system root: a host directory into which device paths map.
//
// A device path names its folders with "\" or "/" (both are accepted, and empty names between
// separators are skipped); it is read from the root whether or not it starts with a separator.
// A path longer than 258 units, one with a "." or ".." name, a zero unit or an unpaired
// surrogate, and one whose existing part leads outside the root through a symbolic link do
// not map.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevanic::files {

// The longest device path, in UTF-16 units.
constexpr size_t kMaxPathLength = 258;

class DeviceRoot {
 public:
  // Creates the directory when it is missing.
  explicit DeviceRoot(const std::string& hostDirectory);

  // The host directory, with its symbolic links resolved.
  const std::string& hostDirectory() const { return directory_; }

  // The host path of a device path, or nothing when it does not map.
  std::optional<std::string> map(std::u16string_view devicePath) const;

  // The device path ("/" separated, from "/") that a device path reaches once the symbolic
  // links of its existing part are followed; a final separator stays. Nothing when it does
  // not map.
  std::optional<std::u16string> resolve(std::u16string_view devicePath) const;

  // Whether a host path lies inside the root, following the links of its existing part.
  bool contains(const std::string& hostPath) const;

 private:
  std::string directory_;
};

// The device path up to and including its last separator; empty when it has none.
std::u16string_view folderOf(std::u16string_view devicePath);

// The nearest part of a host path that exists: the path itself, or its closest ancestor.
std::string existingAncestor(const std::string& hostPath);

}  // namespace brevanic::files
