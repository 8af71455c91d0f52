/*
 * Keeps keys and their values in a text file that is read and parsed anew for each lookup or
 * creation, with no contents cached between calls. Both operations hand the whole text to parse,
 * whose callbacks track whether the key being walked is the wanted one. Creating a key reads,
 * searches and rewrites under one FileLock; listing values takes no lock and relies on the rename
 * in replace_file to meet either the old file or the new. Where parsing stopped is left in
 * bad_line_.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/descriptor_io.h"
#include "platform/last_error.h"
#include "platform/regular_file.h"

namespace brevanic::platform {
namespace {

// The key path as it is compared: without trailing '\', ASCII letters in lower case.
std::string comparable_key(std::string_view key) {
  // Both sides of a comparison pass through here, so "Games\Chess\" and "games\chess" both become
  // "games\chess". The file keeps the spelling the key was created with.
  while (!key.empty() && key.back() == '\\')
    key.remove_suffix(1);
  std::string result(key);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Reads the whole file; a missing file reads as empty.
std::error_code read_file(const std::string& file, std::string& contents) {
  contents.clear();
  int fd = open_regular_file(file.c_str(), O_RDONLY);
  if (fd < 0)
    return errno == ENOENT ? std::error_code() : last_error();
  char buffer[4096];
  for (;;) {
    const Transfer read = read_full(fd, buffer, sizeof buffer);
    contents.append(buffer, read.done);
    // A count short of the buffer means the end of the file; a full buffer may have more behind
    // it, so the loop reads again. With 5000 bytes the first pass takes 4096 and the second 904,
    // which ends it.
    if (read.error != 0 || read.done < sizeof buffer) {
      close(fd);
      return std::error_code(read.error, std::generic_category());
    }
  }
}

// Replaces the file by one holding `contents`: temporary file, fsync, rename, fsync of the
// directory.
std::error_code replace_file(const std::string& file, std::string_view contents) {
  // The fixed name is not contended between writers because create_key holds the lock here. It
  // lies beside the target since rename cannot cross file systems, and O_TRUNC drops what an
  // interrupted run may have left in it.
  const std::string temporary = file + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return last_error();
  std::error_code error(write_all(fd, contents).error, std::generic_category());
  // The bytes must reach the disk before the rename; otherwise a crash could leave the new name on
  // a file whose contents were never stored.
  if (!error && fsync(fd) != 0)
    error = last_error();
  // Closes even after a failure, but keeps the earlier error, which is the one that tells the
  // cause.
  if (close(fd) != 0 && !error)
    error = last_error();
  if (!error && rename(temporary.c_str(), file.c_str()) != 0)
    error = last_error();
  if (error) {
    unlink(temporary.c_str());
    return error;
  }
  const size_t slash = file.rfind('/');
  // A bare file name lies in ".", and "/name" in "/", where cutting at the slash would leave an
  // empty path.
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  int dir_fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place, so a failure to flush the directory entry is not reported.
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return {};
}

// Holds the registry's lock file for the life of the object.
class FileLock {
 public:
  explicit FileLock(const std::string& file) {
    // The lock needs a file of its own: the registry file is replaced by rename, so a lock on it
    // would stay with the old file while another process locked the new one.
    const std::string lock = file + ".lock";
    fd_ = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      error_ = last_error();
      return;
    }
    // A signal can interrupt the wait for the lock; only other failures give up.
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = last_error();
        break;
      }
    }
  }
  ~FileLock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0)
      close(fd_);
  }
  std::error_code error() const { return error_; }

 private:
  int fd_ = -1;
  std::error_code error_;
};

// Reads a quoted string at the start of `text`, with its escapes; moves `text` past it.
std::optional<std::string> take_quoted(std::string_view& text) {
  if (text.empty() || text.front() != '"')
    return std::nullopt;
  std::string result;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      text.remove_prefix(i + 1);
      return result;
    }
    if (c == '\\') {
      // A backslash as the last character has nothing to escape, so the string is malformed.
      if (++i == text.size())
        return std::nullopt;
      switch (text[i]) {
        case '\\': result += '\\'; break;
        case '"': result += '"'; break;
        case 'n': result += '\n'; break;
        case 'r': result += '\r'; break;
        default: return std::nullopt;
      }
      continue;
    }
    result += c;
  }
  return std::nullopt;
}

std::optional<RegistryValue> parse_value(std::string_view line) {
  RegistryValue value;
  std::optional<std::string> name = take_quoted(line);
  // take_quoted has moved `line` past the closing quote, so the "=" must follow at once, without
  // blanks.
  if (!name || line.empty() || line.front() != '=')
    return std::nullopt;
  value.name = std::move(*name);
  line.remove_prefix(1);
  if (line.substr(0, 6) == "dword:") {
    line.remove_prefix(6);
    // Exactly eight digits fill the 32 bits, so the shifts below lose none.
    if (line.size() != 8)
      return std::nullopt;
    value.type = RegistryValue::Type::dword;
    for (char c : line) {
      int digit = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
      if (digit < 0)
        return std::nullopt;
      // Each digit moves the earlier ones up by four bits: "0000001f" gives 1, then 1 * 16 + 15 =
      // 31.
      value.number = value.number << 4 | static_cast<uint32_t>(digit);
    }
    return value;
  }
  std::optional<std::string> text = take_quoted(line);
  // Text left after the closing quote makes the line invalid.
  if (!text || !line.empty())
    return std::nullopt;
  value.text = std::move(*text);
  return value;
}

// Walks the file: `on_key` for every key line (the comparable path), `on_value` for every
// value line. Answers the number of the first line that does not parse, or 0.
template <typename OnKey, typename OnValue>
int parse(std::string_view contents, OnKey on_key, OnValue on_value) {
  int number = 0;
  bool in_key = false;
  while (!contents.empty()) {
    ++number;
    size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    // The last line may lack its line feed; then all that is left is taken.
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty() || line.front() == ';')
      continue;
    if (line.front() == '[') {
      // The shortest key line is "[x]", so "[]" is refused.
      if (line.back() != ']' || line.size() < 3)
        return number;
      on_key(comparable_key(line.substr(1, line.size() - 2)));
      in_key = true;
      continue;
    }
    std::optional<RegistryValue> value = parse_value(line);
    // A value line before the first key belongs to nothing and counts as a bad line.
    if (!value || !in_key)
      return number;
    on_value(std::move(*value));
  }
  return 0;
}

}  // namespace

std::error_code Registry::create_key(std::string_view key, bool& existed,
                                     std::vector<RegistryValue>* values) {
  bad_line_ = 0;
  existed = false;
  if (values != nullptr) values->clear();
  std::string_view path = key;
  while (!path.empty() && path.back() == '\\')
    path.remove_suffix(1);
  // A line end in the path would split the key line in the file in two.
  if (path.empty() || path.find_first_of("\n\r") != std::string_view::npos)
    return std::make_error_code(std::errc::invalid_argument);
  // Held until the return, so that the search and the rewrite are one step: otherwise two
  // processes could read the same text and the later rename would drop the key the earlier one
  // added.
  FileLock lock(file_);
  if (lock.error())
    return lock.error();
  std::string contents;
  if (std::error_code error = read_file(file_, contents))
    return error;
  const std::string wanted = comparable_key(key);
  bool inside = false;
  bad_line_ = parse(
      contents,
      [&](const std::string& found) {
        // Set anew at each key line, so if a key stands in the file twice, the values of both
        // places are gathered.
        inside = found == wanted;
        existed = existed || inside;
      },
      [&](RegistryValue&& value) {
        if (inside && values != nullptr)
          values->push_back(std::move(value));
      });
  // Values gathered before the bad line are dropped, and the file is left untouched.
  if (bad_line_ != 0) {
    if (values != nullptr) values->clear();
    return std::make_error_code(std::errc::illegal_byte_sequence);
  }
  if (existed)
    return {};
  // Without this the new key line would be glued to an unterminated last line.
  if (!contents.empty() && contents.back() != '\n')
    contents += '\n';
  contents.append("[").append(path).append("]\n");
  return replace_file(file_, contents);
}

std::error_code Registry::values(std::string_view key, std::vector<RegistryValue>& values) const {
  values.clear();
  bad_line_ = 0;
  std::string contents;
  if (std::error_code error = read_file(file_, contents))
    return error;
  const std::string wanted = comparable_key(key);
  bool inside = false;
  bad_line_ = parse(
      contents, [&](const std::string& path) { inside = path == wanted; },
      [&](RegistryValue&& value) {
        if (inside)
          values.push_back(std::move(value));
      });
  if (bad_line_ != 0) {
    values.clear();
    return std::make_error_code(std::errc::illegal_byte_sequence);
  }
  return {};
}

}  // namespace brevanic::platform
