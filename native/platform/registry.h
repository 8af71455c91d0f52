// The registry: keys holding named values, kept in one text file of the instance directory.
//
// The file is UTF-8 text. A line "[<key path>]" opens a key, and each following line
// "\"<name>\"=\"<text>\"" (a string) or "\"<name>\"=dword:<8 hex digits>" (a number) is a
// value of it, in order; empty lines and lines starting with ';' are ignored. Inside quotes
// '\' escapes '\', '"', and writes a line feed or carriage return as 'n' or 'r'. Key paths
// are compared ignoring ASCII case, and a trailing '\' does not count.
//
// Every change rewrites the whole file atomically: a temporary file beside it is written,
// flushed to the disk and renamed over it, so a reader, or a crash, sees the old file or the
// new one, never a mixture. Changes by several processes are serialised by a lock file
// "<file>.lock".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace brevanic::platform {

struct RegistryValue {
  enum class Type { string, dword };

  std::string name;
  Type type = Type::string;
  std::string text;     // for a string
  uint32_t number = 0;  // for a dword
};

class Registry {
 public:
  explicit Registry(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }

  // Creates the key when it does not exist (a missing file counts as an empty registry);
  // `existed` tells which it was. An empty path, or one holding a line end, is
  // std::errc::invalid_argument. With `values`, an existing key's values come too, as
  // values() gives them, from the same read of the file (none for a key it made).
  std::error_code create_key(std::string_view key, bool& existed,
                             std::vector<RegistryValue>* values = nullptr);

  // The values of an existing key, in file order. A missing key, or file, gives none.
  std::error_code values(std::string_view key, std::vector<RegistryValue>& values) const;

  // A file that does not parse fails with std::errc::illegal_byte_sequence; this is the
  // 1-based number of the line that did not (0 for other failures).
  int bad_line() const { return bad_line_; }

 private:
  std::string file_;
  mutable int bad_line_ = 0;
};

}  // namespace brevanic::platform
