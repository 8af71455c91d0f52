#include "startup/host_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "files/device_root.h"
#include "platform/descriptor_io.h"
#include "platform/instance_directory.h"
#include "platform/regular_file.h"
#include "platform/user_path.h"
#include "system/text_conversion.h"

namespace brevanic::startup {
namespace {

namespace fs = std::filesystem;

constexpr int kFile = 1;

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// The scheme of a URL ("http" of "http://..."), empty when the text has none.
std::string schemeOf(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2) return {};  // "C:" or none
  for (size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  }
  return lower(std::string_view(text).substr(0, colon));
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A URL's path with its %-escapes decoded.
std::string unescape(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
        hexDigit(text[i + 2]) >= 0) {
      result += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

// The text escaped for a file URL: '%', '#', '?' and blanks.
std::string escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  for (char c : text) {
    if (c == '%' || c == '#' || c == '?' || c == ' ') {
      result += '%';
      result += kHex[static_cast<unsigned char>(c) >> 4];
      result += kHex[c & 15];
    } else {
      result += c;
    }
  }
  return result;
}

// Why the host path cannot be installed from, or empty when it is a regular file.
std::string notAFile(const fs::path& path) {
  // A NUL byte (a URL's "%00") ends the name the kernel is handed: no file has one.
  if (path.native().find('\0') != std::string::npos) return "no such file on this computer";
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_regular_file(status)) return {};
  if (fs::is_directory(status)) return "it is a folder, not a file";
  if (fs::exists(status)) return "it is not a regular file";
  return "no such file on this computer";
}

// Empty when the file, once its symbolic links are followed, stays inside the folder it was
// given in; else why it is refused.
std::string leavesFolder(const fs::path& file, const fs::path& folder) {
  std::error_code error;
  const fs::path target = fs::weakly_canonical(file, error);
  const fs::path inside = fs::weakly_canonical(folder, error);
  if (error) return file.string() + ": " + error.message();
  if (std::mismatch(inside.begin(), inside.end(), target.begin(), target.end()).first ==
      inside.end())
    return {};
  return file.string() + " is a symbolic link that leads out of its folder (to " +
         target.string() + ")";
}

// The value of a JAD's MIDlet-Jar-URL, trimmed; empty without one.
std::string jarUrlOf(const fs::path& jad) {
  std::ifstream in(jad, std::ios::binary);
  static constexpr std::string_view kKey = "midlet-jar-url:";
  for (std::string line; std::getline(in, line);) {
    if (lower(std::string_view(line).substr(0, kKey.size())) != kKey) continue;
    std::string value = line.substr(kKey.size());
    const size_t first = value.find_first_not_of(" \t");
    const size_t last = value.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  }
  return {};
}

// Why a JAD's JAR URL is refused for a JAD of this computer: a file URL or an absolute path
// names no file beside the JAD, a ".." leaves its folder. Empty for a relative path that
// stays beside it, and for a URL of another scheme (the installer downloads that JAR).
std::string jarUrlRefusal(const std::string& url) {
  const std::string scheme = schemeOf(url);
  if (!scheme.empty() && scheme != "file") return {};
  if (!scheme.empty() || url.front() == '/')
    return "its MIDlet-Jar-URL " + url + " is absolute; it must name a file beside the JAD";
  for (const fs::path& part : fs::path(unescape(url)))
    if (part == "..") return "its MIDlet-Jar-URL " + url + " leaves the JAD's folder";
  return {};
}

// Why a copy cannot be made under the name: the device's file system holds UTF-8 names alone
// and reads a "\" as a folder separator, and a copy under another name would not be the file
// the user named. Empty when it can.
std::string deviceNameRefusal(const std::string& name) {
  if (!system::utf8ToUtf16Exact(name))
    return "the name " + name + " is not UTF-8, and the device's file system holds only UTF-8 "
           "names; rename the file";
  if (name.find('\\') != std::string::npos)
    return "the name " + name + " holds a \"\\\", which the device's file system reads as a "
           "folder separator; rename the file";
  return {};
}

// Whether the device reaches a copy at the path: it names no path longer than its limit.
bool deviceCanName(const std::string& devicePath) {
  const std::optional<std::u16string> wide = system::utf8ToUtf16Exact(devicePath);
  return wide && wide->size() <= files::kMaxPathLength;
}

// Copies with the modes this instance gives its own new files (0600, not the source's). A
// write the volume or the file-size limit cuts short fails the copy with its reason: a stream
// that took part of the bytes counted it a success, and the JAR cut at the limit was installed
// from and read as corrupt.
std::error_code copyInto(const fs::path& from, const fs::path& to) {
  if (std::error_code error = platform::create_directory_tree(to.parent_path())) return error;
  const auto failed = [](int number) { return std::error_code(number, std::generic_category()); };
  const int in = platform::open_regular_file(from.c_str(), O_RDONLY);
  if (in < 0) return failed(errno);
  // Made empty and private first: the writes then fill the file and keep its mode.
  const int out = platform::write_private_file(to.string(), {})
                      ? ::open(to.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)
                      : -1;
  std::error_code error = out < 0 ? failed(errno) : std::error_code();
  std::vector<char> buffer(64 * 1024);
  while (!error) {
    const platform::Transfer read = platform::read_full(in, buffer.data(), buffer.size());
    if (read.error == 0 && read.done == 0) break;
    const platform::Transfer written =
        read.error != 0 ? read : platform::write_all(out, buffer.data(), read.done);
    if (written.error != 0) error = failed(written.error);
  }
  ::close(in);
  if (out >= 0 && ::close(out) != 0 && !error) error = failed(errno);
  return error;
}

// A new folder of its own for one install's copies, in the host-copies folder.
std::optional<fs::path> newCopyFolder(const fs::path& copies, std::error_code& error) {
  error = platform::create_directory_tree(copies);
  for (unsigned n = 1; !error; ++n) {
    const fs::path folder = copies / std::to_string(n);
    if (::mkdir(folder.c_str(), 0700) == 0) return folder;
    if (errno != EEXIST) error = std::error_code(errno, std::generic_category());
  }
  return std::nullopt;
}

// The host file of an install argument and the files it takes along (relative to its
// folder), or the reason it is refused.
struct HostSource {
  fs::path file;
  std::vector<std::string> along;
  std::string refusal;
};

HostSource checkSource(const std::string& given) {
  const fs::path host = platform::user_path(given);
  HostSource source{host, {}, notAFile(host)};
  if (source.refusal.empty()) source.refusal = leavesFolder(host, host.parent_path());
  if (source.refusal.empty()) source.refusal = deviceNameRefusal(host.filename().string());
  if (!source.refusal.empty() || lower(host.extension().string()) != ".jad") return source;
  const std::string jar = jarUrlOf(host);
  if (jar.empty()) return source;  // the installer names what the JAD lacks
  source.refusal = jarUrlRefusal(jar);
  if (!source.refusal.empty() || !schemeOf(jar).empty()) return source;
  const fs::path beside = host.parent_path() / unescape(jar);
  source.refusal = notAFile(beside);
  if (!source.refusal.empty()) {
    source.refusal = "its JAR " + beside.string() + ": " + source.refusal;
    return source;
  }
  source.refusal = leavesFolder(beside, host.parent_path());
  if (source.refusal.empty()) source.refusal = deviceNameRefusal(unescape(jar));
  source.along.push_back(unescape(jar));
  return source;
}

}  // namespace

std::string bringHostFiles(std::vector<std::string>& arguments, const std::string& deviceRoot,
                           const FileTypeQuery& deviceFileType, std::vector<fs::path>* made) {
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option != "-install" && option != "-installrun" && option != "-transient" &&
        option != "-ginstall")
      continue;
    std::string& value = arguments[++i];
    const std::string scheme = schemeOf(value);
    if (scheme == "http" || scheme == "https") {
      const std::string_view rest = std::string_view(value).substr(scheme.size() + 1);
      const bool server = rest.starts_with("//") && rest.size() > 2 &&
                          std::string_view("/?#").find(rest[2]) == std::string_view::npos;
      if (!server)
        return option + " " + value + ": the URL names no server (" + scheme +
               "://SERVER/PATH)";
      continue;
    }
    if (!scheme.empty() && scheme != "file") continue;
    std::string host = value;
    if (scheme == "file") {
      const std::string_view rest = std::string_view(value).substr(5);
      const size_t start = rest.find_first_not_of('/');
      const std::string devicePath = start == std::string_view::npos ? "" : unescape(rest.substr(start));
      const std::optional<std::u16string> wide = system::utf8ToUtf16Exact(devicePath);
      if (devicePath.empty()) return option + " " + value + ": the URL names no file";
      if (wide && deviceFileType(*wide) == kFile) continue;
      // Three slashes and a path are this computer's file URL as well.
      const bool hostForm = rest.starts_with("///") && !rest.starts_with("////");
      // Bytes that are not UTF-8 name this computer's file byte for byte; as a device URL
      // they are the installer's to read, by the file connection's own escapes.
      if (!wide && (!hostForm || !notAFile("/" + devicePath).empty())) continue;
      if (!hostForm || !notAFile("/" + devicePath).empty()) {
        return option + " " + value + ": the device's file system has no file /" + devicePath +
               " (its root is " + deviceRoot + ")" +
               (hostForm ? ", and this computer has none either" : "");
      }
      host = "/" + devicePath;
    }
    const HostSource source = checkSource(host);
    if (!source.refusal.empty()) return option + " " + value + ": " + source.refusal;
    std::error_code error;
    const std::optional<fs::path> folder =
        newCopyFolder(fs::path(deviceRoot) / kHostCopiesFolder.substr(1), error);
    if (!folder) return option + " " + value + ": cannot copy it into the device: " + error.message();
    const std::string name = source.file.filename().string();
    const std::string folderPath = std::string(kHostCopiesFolder) + folder->filename().string() + "/";
    bool reachable = deviceCanName(folderPath + name);
    for (const std::string& along : source.along) reachable = reachable && deviceCanName(folderPath + along);
    if (!reachable) {
      fs::remove_all(*folder, error);
      return option + " " + value + ": its copy in the device would have a path longer than " +
             std::to_string(files::kMaxPathLength) + " characters, which the device's file " +
             "system cannot name; rename the file";
    }
    error = copyInto(source.file, *folder / name);
    for (const std::string& along : source.along)
      if (!error) error = copyInto(source.file.parent_path() / along, *folder / along);
    if (error) {
      std::error_code removal;  // the copy's reason is the one to say
      fs::remove_all(*folder, removal);
      return option + " " + value + ": cannot copy it into the device: " + error.message();
    }
    if (made != nullptr) made->push_back(*folder);
    value = "file:///" + escape(folderPath + name);
  }
  return {};
}

}  // namespace brevanic::startup
