// A library of localised texts: one text file per language, named "vorx.exe.<id>.mui" with
// the language id as four lower-case hex digits (vorx.exe.0409.mui for US English).
//
// The file is UTF-8, one text per line: the decimal resource id, a tab, the text. In the text,
// "\n", "\t" and "\\" stand for a line feed, a tab and a backslash. Empty lines and lines that
// start with '#' are skipped. A file with any other line, a repeated id or bytes that are not
// UTF-8 does not load.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace brevanic::system {

class TextLibrary {
 public:
  // The empty library: the program's own texts, which hold none of the localised groups.
  TextLibrary() = default;

  // Reads the library for a language id from a directory; nothing when it is missing or not
  // well-formed.
  static std::optional<TextLibrary> load(const std::string& directory, int languageId);

  // Parses the contents of a library file; nothing when they are not well-formed.
  static std::optional<TextLibrary> parse(std::string_view contents);

  static std::string fileName(int languageId);

  // The text of a resource id, or nothing when the library does not hold it.
  std::optional<std::u16string_view> find(int resourceId) const;

 private:
  std::map<int, std::u16string> texts_;
};

}  // namespace brevanic::system
