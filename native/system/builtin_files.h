// The files built into the executable, so that it runs alone: the US English texts, the
// help page and the application manager's pictures. Each is named as its file beside the
// executable would be ("vorx.exe.0409.mui", "Vorx-help.0409.htm", "pictures/_logo_8.png");
// files there are read only for what is not built in (another language's texts or help).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace brevanic::system {

struct BuiltinFile {
  std::string_view name;
  std::string_view bytes;
};

// The table, written by the build (tools/embed/embed_files.py).
extern const BuiltinFile kBuiltinFiles[];
extern const std::size_t kBuiltinFileCount;

// The bytes of the built-in file of that name; nothing when there is none.
std::optional<std::string_view> builtinFile(std::string_view name);

}  // namespace brevanic::system
