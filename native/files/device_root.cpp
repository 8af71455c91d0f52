/*
 * Turns device paths into host paths under one directory and back, refusing those that leave it.
 * The constructor fixes the link-free root that later prefix checks compare against. map builds
 * the host path name by name and passes it to contains; resolve starts from map's result and
 * follows the links. Both rely on existingAncestor, because realpath fails on a path that does not
 * exist yet.
 */
#include "files/device_root.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "platform/instance_directory.h"
#include "system/text_conversion.h"

namespace brevanic::files {
namespace {

bool isSeparator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

std::optional<std::string> resolveLinks(const std::string& hostPath) {
  char resolved[PATH_MAX];
  if (::realpath(hostPath.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

}  // namespace

DeviceRoot::DeviceRoot(const std::string& hostDirectory) {
  platform::create_directory_tree(hostDirectory);
  std::optional<std::string> resolved = resolveLinks(hostDirectory);
  if (!resolved) throw std::runtime_error("cannot resolve the device root " + hostDirectory);
  directory_ = std::move(*resolved);
}

std::optional<std::string> DeviceRoot::map(std::u16string_view devicePath) const {
  if (devicePath.size() > kMaxPathLength) return std::nullopt;
  std::string host = directory_;
  size_t start = 0;
  // With a final separator start equals the size once more, which gives an empty name and ends the
  // loop on the next test.
  while (start <= devicePath.size()) {
    size_t end = start;
    while (end < devicePath.size() && !isSeparator(devicePath[end])) ++end;
    const std::u16string_view name = devicePath.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    if (name == u"." || name == u".." || name.find(u'\0') != std::u16string_view::npos) {
      return std::nullopt;
    }
    const std::optional<std::string> bytes = system::utf16ToUtf8Exact(name);
    if (!bytes) return std::nullopt;
    host += '/';
    host += *bytes;
  }
  if (!contains(host)) return std::nullopt;
  return host;
}

std::optional<std::u16string> DeviceRoot::resolve(std::u16string_view devicePath) const {
  const std::optional<std::string> host = map(devicePath);
  if (!host) return std::nullopt;
  const std::string existing = existingAncestor(*host);
  const std::optional<std::string> resolved = resolveLinks(existing);
  if (!resolved) return std::nullopt;
  // With root /r and a link /r/a to /r/b, the missing file a\x maps to /r/a/x; its existing part
  // resolves to /r/b, "/x" is put back, and cutting the root leaves /b/x.
  std::string inside = *resolved + host->substr(existing.size());
  inside.erase(0, directory_ == "/" ? 0 : directory_.size());
  if (inside.empty() || inside.front() != '/') inside.insert(inside.begin(), '/');
  if (!devicePath.empty() && isSeparator(devicePath.back()) && inside.back() != '/') inside += '/';
  return system::utf8ToUtf16Exact(inside);
}

bool DeviceRoot::contains(const std::string& hostPath) const {
  const std::optional<std::string> resolved = resolveLinks(existingAncestor(hostPath));
  if (!resolved) return false;
  if (*resolved == directory_) return true;
  // The added slash keeps a sibling such as /r2 from matching the root /r.
  const std::string prefix = directory_ == "/" ? directory_ : directory_ + "/";
  return resolved->compare(0, prefix.size(), prefix) == 0;
}

std::u16string_view folderOf(std::u16string_view devicePath) {
  const size_t separator = devicePath.find_last_of(u"\\/");
  return separator == std::u16string_view::npos ? std::u16string_view()
                                                : devicePath.substr(0, separator + 1);
}

std::string existingAncestor(const std::string& hostPath) {
  std::string path = hostPath;
  struct stat status;
  // lstat sees a dangling link as existing, so the climb stops there and realpath then fails,
  // instead of the link being passed over as a missing name. ENOTDIR means a parent is a plain
  // file, so the climb goes on to that file.
  while (::lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    path.resize(slash);
  }
  return path;
}

}  // namespace brevanic::files
