/*
 * Finds an embedded file by its exact, case-sensitive name, scanning the table from the start.
 */
#include "system/builtin_files.h"

namespace brevanic::system {

std::optional<std::string_view> builtinFile(std::string_view name) {
  for (std::size_t i = 0; i < kBuiltinFileCount; ++i)
    if (kBuiltinFiles[i].name == name) return kBuiltinFiles[i].bytes;
  return std::nullopt;
}

}  // namespace brevanic::system
