/*
 * Fetches a picture's bytes by name, trying the executable's built-in files before the folder on
 * disk. The name is checked before either lookup, and the bytes are copied into a vector the
 * caller owns.
 */
#include "ams/manager_pictures.h"

#include <optional>
#include <string>

#include "platform/regular_file.h"
#include "system/builtin_files.h"

namespace brevanic::ams {
namespace {

// With no separator and no leading dot, the name cannot lead out of the folder it is joined to.
bool plainName(std::u16string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == u'.') return false;
  for (char16_t c : name) {
    const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                         (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readManagerPicture(const std::string& folder,
                                                            std::u16string_view name) {
  if (!plainName(name)) return std::nullopt;
  // Only ASCII passes plainName, so narrowing each character loses nothing.
  const std::string plain(name.begin(), name.end());
  if (const std::optional<std::string_view> builtIn = system::builtinFile("pictures/" + plain))
    return std::vector<std::uint8_t>(builtIn->begin(), builtIn->end());
  const std::optional<std::string> bytes =
      platform::read_regular_file(folder + "/" + plain, kManagerPictureLimit);
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

}  // namespace brevanic::ams
