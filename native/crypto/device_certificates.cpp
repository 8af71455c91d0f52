#include "crypto/device_certificates.h"

#include <dirent.h>

#include <algorithm>
#include <optional>

#include "platform/regular_file.h"

namespace brevanic::crypto {
namespace {

constexpr std::string_view kBegin = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kEnd = "-----END CERTIFICATE-----";

int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The bytes of a Base64 body with line breaks and blanks; none when a character is foreign,
// the padding is misplaced (or followed by more) or a group is cut short.
std::optional<Encoding> decodeBody(std::string_view body) {
  Encoding out;
  out.reserve(body.size() * 3 / 4);
  std::uint32_t group = 0;
  int count = 0;
  int padding = 0;
  bool ended = false;
  for (char c : body) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    if (ended) return std::nullopt;
    if (c == '=') {
      ++padding;
      group <<= 6;
    } else {
      const int value = base64Value(c);
      if (value < 0 || padding > 0) return std::nullopt;
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    if (++count == 4) {
      if (padding > 2) return std::nullopt;
      out.push_back(static_cast<std::uint8_t>(group >> 16));
      if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
      if (padding < 1) out.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      count = 0;
      ended = padding > 0;
    }
  }
  if (count != 0 || out.empty()) return std::nullopt;
  return out;
}

}  // namespace

std::vector<Encoding> pemCertificates(std::string_view text) {
  std::vector<Encoding> found;
  std::size_t at = 0;
  while ((at = text.find(kBegin, at)) != std::string_view::npos) {
    const std::size_t body = at + kBegin.size();
    const std::size_t end = text.find(kEnd, body);
    if (end == std::string_view::npos) break;
    if (std::optional<Encoding> der = decodeBody(text.substr(body, end - body))) {
      found.push_back(std::move(*der));
    }
    at = end + kEnd.size();
  }
  return found;
}

std::vector<Encoding> folderCertificates(const std::string& folder) {
  std::vector<Encoding> found;
  if (folder.empty()) return found;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return found;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".pem" && name.front() != '.') {
      names.emplace_back(name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::optional<std::string> text =
        platform::read_regular_file(folder + "/" + name, kPemFileLimit);
    if (!text) continue;
    for (Encoding& der : pemCertificates(*text)) found.push_back(std::move(der));
  }
  return found;
}

void DeviceStores::open(const std::string& rootFolder, const std::string& myFolder) {
  certificates_ = folderCertificates(rootFolder);
  for (Encoding& der : folderCertificates(myFolder)) certificates_.push_back(std::move(der));
  cursor_ = 0;
}

bool DeviceStores::next(bool first, Encoding& out) {
  if (first) cursor_ = 0;
  if (cursor_ >= certificates_.size()) return false;
  out = certificates_[cursor_++];
  return true;
}

void DeviceStores::close() {
  certificates_.clear();
  certificates_.shrink_to_fit();
  cursor_ = 0;
}

}  // namespace brevanic::crypto
