#include "startup/host_install.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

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

bool isRegularFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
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

// A relative JAR URL that stays beside its JAD: no scheme, no absolute path, no "..".
bool staysBeside(const std::string& url) {
  if (url.empty() || !schemeOf(url).empty() || url.front() == '/') return false;
  for (const fs::path& part : fs::path(unescape(url)))
    if (part == "..") return false;
  return true;
}

std::error_code copyInto(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  if (!error) fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  return error;
}

}  // namespace

std::string bringHostFiles(std::vector<std::string>& arguments, const fs::path& deviceRoot,
                           const FileTypeQuery& deviceFileType) {
  const fs::path hostFolder = deviceRoot / std::string_view(kHostFolder).substr(1);
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option != "-install" && option != "-installrun" && option != "-transient" &&
        option != "-ginstall")
      continue;
    std::string& value = arguments[++i];
    const std::string scheme = schemeOf(value);
    if (!scheme.empty() && scheme != "file") continue;
    fs::path host = value;
    if (scheme == "file") {
      const std::string_view rest = std::string_view(value).substr(5);
      const size_t start = rest.find_first_not_of('/');
      const std::string devicePath = start == std::string_view::npos ? "" : unescape(rest.substr(start));
      const std::optional<std::u16string> wide = system::utf8ToUtf16Exact(devicePath);
      if (devicePath.empty() || !wide || deviceFileType(*wide) == kFile) continue;
      // Three slashes and a path are this computer's file URL as well.
      const bool hostForm = rest.starts_with("///") && !rest.starts_with("////");
      if (!hostForm || !isRegularFile("/" + devicePath)) {
        return option + " " + value + ": the device's file system has no file /" + devicePath +
               " (its root is " + deviceRoot.string() + ")" +
               (hostForm ? ", and this computer has none either" : "");
      }
      host = "/" + devicePath;
    } else if (!isRegularFile(host)) {
      return option + " " + value + ": no such file on this computer";
    }
    const std::string name = host.filename().string();
    if (std::error_code error = copyInto(host, hostFolder / name))
      return option + " " + value + ": cannot copy it into the device: " + error.message();
    if (lower(host.extension().string()) == ".jad") {
      const std::string jar = jarUrlOf(host);
      const fs::path beside = host.parent_path() / unescape(jar);
      if (staysBeside(jar) && isRegularFile(beside)) {
        if (std::error_code error = copyInto(beside, hostFolder / unescape(jar)))
          return option + " " + value + ": cannot copy " + beside.string() +
                 " into the device: " + error.message();
      }
    }
    value = "file:///" + escape(kHostFolder + name);
  }
  return {};
}

}  // namespace brevanic::startup
