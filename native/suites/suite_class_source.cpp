#include "suites/suite_class_source.h"

#include <algorithm>

namespace brevanic::suites {

bool SuiteClassSource::classBytes(std::string_view dottedName, std::vector<std::uint8_t>& bytes) {
  if (image_.inSystemPackage(dottedName)) return false;
  if (!preloadedName_.empty() && preloadedName_ == dottedName) {
    bytes = std::move(preloaded_);
    preloadedName_.clear();
    return true;
  }
  std::string entry(dottedName);
  std::replace(entry.begin(), entry.end(), '.', '/');
  entry += ".class";
  const JarEntry* e = jar_.findEntry(entry, false);
  if (!e) return false;
  try {
    bytes = jar_.readEntryBytes(*e, true);
    count(bytes.size());
    return true;
  } catch (const JarError&) {
    return false;
  }
}

}  // namespace brevanic::suites
