#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevanic::ams {

// The largest picture read.
inline constexpr std::size_t kManagerPictureLimit = 1 << 20;

// The bytes of the application manager's picture `name` in `folder`: a plain file name of
// letters, digits, "_", "-" and "." (not first), at most 64 characters, of at most
// kManagerPictureLimit bytes, unless a picture of that name is built into the executable
// ("pictures/<name>"); nothing for any other name or a file that cannot be read.
std::optional<std::vector<std::uint8_t>> readManagerPicture(const std::string& folder,
                                                            std::u16string_view name);

}  // namespace brevanic::ams
