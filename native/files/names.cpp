// Checks on names and on the base directory.
#include <string>

#include "files/file_layer.h"
#include "system/text_conversion.h"

namespace brevanic::files {
namespace {

constexpr size_t kMaxNameLength = 259;

char16_t asciiLower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; }

}  // namespace

// Length is counted in UTF-16 units, from 1 to 259. A colon passes only as the second unit, so
// "C:" is accepted and "ab:" is not; a forward slash passes anywhere.
int checkName(std::u16string_view name, int mode) {
  if (name.empty() || name.size() > kMaxNameLength) return kFailure;
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t unit = name[i];
    if (unit == u'\0' || unit == u'\\') return kFailure;
    if (unit == u':' && i != 1) return kFailure;
    if (unit == u'*' && mode != kNameFilter) return kFailure;
  }
  return kSuccess;
}

// Without a base directory every path passes. Otherwise the whole path must equal the base,
// ignoring case for A to Z only; a base that cannot be converted matches nothing.
int checkRoot(std::u16string_view path, const char* baseDirectory) {
  if (baseDirectory == nullptr) return kSuccess;
  const std::optional<std::u16string> base = system::utf8ToUtf16Exact(baseDirectory);
  if (!base || base->size() != path.size()) return kOtherRoot;
  for (size_t i = 0; i < path.size(); ++i) {
    if (asciiLower(path[i]) != asciiLower((*base)[i])) return kOtherRoot;
  }
  return kSuccess;
}

}  // namespace brevanic::files
