// System properties kept in the registry, under the key
// "HKEY_LOCAL_MACHINE\SOFTWARE\Apps\Brevanic Java\Properties".
#pragma once

#include <system_error>

#include "platform/registry.h"
#include "system/property_store.h"

namespace brevanic::startup {

extern const char* const kPropertiesKey;

// Creates the key when it is missing. When it existed, each of its string values becomes a
// property (name := data). A value is left out when its name is empty or longer than 255
// UTF-16 units, when its data take more than 256 bytes as UTF-16 with the terminating zero
// (127 units), or when either is not UTF-8.
std::error_code readRegistryProperties(platform::Registry& registry,
                                       system::PropertyStore& properties);

}  // namespace brevanic::startup
