#include "ams/manager_pictures.h"

#include <fstream>
#include <iterator>

#include "system/builtin_files.h"

namespace brevanic::ams {
namespace {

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
  const std::string plain(name.begin(), name.end());
  if (const std::optional<std::string_view> builtIn = system::builtinFile("pictures/" + plain))
    return std::vector<std::uint8_t>(builtIn->begin(), builtIn->end());
  std::ifstream file(folder + "/" + plain, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  char chunk[4096];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    if (bytes.size() > kManagerPictureLimit) return std::nullopt;
  }
  if (file.bad()) return std::nullopt;
  return bytes;
}

}  // namespace brevanic::ams
