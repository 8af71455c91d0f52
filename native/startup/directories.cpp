/*
 * Settles the directory properties in order: the root first, because the base and both install
 * directories may be built from it.
 */
#include "startup/directories.h"

namespace brevanic::startup {
namespace {

// The property's value, or the default when it is not set; the value is stored.
std::string defaultedDirectory(system::PropertyStore& properties, const char* key,
                               const std::string& fallback) {
  if (const char* value = properties.get(key))
    return value;
  properties.set(key, fallback.c_str());
  return fallback;
}

}  // namespace

std::string withTrailingSlash(std::string_view path) {
  if (path.empty())
    return "/";
  if (path.back() == '/' || path.back() == '\\')
    return std::string(path);
  return std::string(path) + "/";
}

Directories setDirectories(system::PropertyStore& properties) {
  Directories directories;
  const char* root = properties.get("File.rootdir");
  // May view the store's own text, so withTrailingSlash copies it before the property is
  // overwritten.
  std::string_view rootValue = root ? root : "";
  directories.root = withTrailingSlash(rootValue == "/" ? "/Windows" : rootValue);
  properties.set("File.rootdir", directories.root.c_str());

  const char* base = properties.get("File.basedir");
  // Only this exact spelling is replaced. With a root of "/" the result is "/Windows/appdb/".
  if (base != nullptr && std::string_view(base) == "/Installed/") {
    directories.base = directories.root + "appdb/";
    properties.set("File.basedir", directories.base.c_str());
  } else {
    // The slash is added to the native copy only: a recorded "/data" stays as it is in the store
    // while `base` becomes "/data/".
    directories.base = withTrailingSlash(base ? base : "");
    if (properties.recorded("File.basedir") == nullptr)
      properties.set("File.basedir", directories.base.c_str());
  }

  // A value already set is taken unchanged, without adding a slash.
  directories.localInstall =
      defaultedDirectory(properties, "Ams.local-install-dir", directories.root + "LocalInstall/");
  directories.pendingInstall = defaultedDirectory(properties, "Ams.pending-install-dir",
                                                  directories.root + "PendingInstall/");
  return directories;
}

}  // namespace brevanic::startup
