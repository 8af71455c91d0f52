#include "suites/entry_names.h"

#include <algorithm>
#include <cstdint>

#include "kernel/strings/modified_utf8.h"
#include "system/text_conversion.h"

namespace brevanic::suites {

namespace {

constexpr std::string_view kSuffix = ".class";

}  // namespace

std::optional<std::string> classNameOfEntry(std::string_view entryName) {
  if (entryName.size() <= kSuffix.size() || !entryName.ends_with(kSuffix)) return std::nullopt;
  std::optional<std::u16string> chars =
      system::utf8ToUtf16Exact(entryName.substr(0, entryName.size() - kSuffix.size()));
  if (!chars) return std::nullopt;
  std::replace(chars->begin(), chars->end(), u'/', u'.');
  std::string name(static_cast<std::size_t>(kernel::encodeModifiedUtf8(*chars, nullptr, 0)), '\0');
  kernel::encodeModifiedUtf8(*chars, reinterpret_cast<std::uint8_t*>(name.data()),
                             static_cast<std::int32_t>(name.size()));
  name.pop_back();  // the terminating zero
  return name;
}

std::optional<std::string> entryNameOfClass(std::string_view dottedName) {
  std::u16string chars;
  if (!kernel::decodeWellFormedModifiedUtf8(dottedName, &chars)) return std::nullopt;
  std::replace(chars.begin(), chars.end(), u'.', u'/');
  std::optional<std::string> entry = system::utf16ToUtf8Exact(chars);
  if (entry) *entry += kSuffix;
  return entry;
}

}  // namespace brevanic::suites
