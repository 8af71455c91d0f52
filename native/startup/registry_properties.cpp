/*
 * Copies the string values under one registry key into the property store. Opening the key and
 * listing its values is a single call, and its error is returned before a property is set. A value
 * that fails the length and text checks is skipped without an error, so the rest still load.
 */
#include "startup/registry_properties.h"

#include <optional>
#include <string>
#include <vector>

#include "system/text_conversion.h"

namespace brevanic::startup {
namespace {

constexpr size_t kMaxNameUnits = 255;
constexpr size_t kDataBufferBytes = 256;

// Names and values are kept as zero-terminated text, so one holding a zero byte is refused
// rather than cut.
bool fits(const platform::RegistryValue& value) {
  if (value.name.find('\0') != std::string::npos || value.text.find('\0') != std::string::npos)
    return false;
  std::optional<std::u16string> name = system::utf8ToUtf16Exact(value.name);
  std::optional<std::u16string> data = system::utf8ToUtf16Exact(value.text);
  // The terminating zero counts: data of 127 units give (127 + 1) * 2 = 256 and pass, 128 give 258
  // and fail.
  return name && data && !name->empty() && name->size() <= kMaxNameUnits &&
         (data->size() + 1) * 2 <= kDataBufferBytes;
}

}  // namespace

const char* const kPropertiesKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Brevanic Java\\Properties\\";

std::error_code readRegistryProperties(platform::Registry& registry,
                                       system::PropertyStore& properties) {
  bool existed = false;
  std::vector<platform::RegistryValue> values;
  if (std::error_code error = registry.create_key(kPropertiesKey, existed, &values))
    return error;
  for (const platform::RegistryValue& value : values) {
    if (value.type == platform::RegistryValue::Type::string && fits(value))
      properties.set(value.name.c_str(), value.text.c_str());
  }
  return {};
}

}  // namespace brevanic::startup
