#include "suites/suite_class_source.h"

#include "suites/entry_names.h"

namespace brevanic::suites {

bool SuiteClassSource::classBytes(std::string_view dottedName, std::vector<std::uint8_t>& bytes) {
  if (image_.inSystemPackage(dottedName)) return false;
  if (!preloadedName_.empty() && preloadedName_ == dottedName) {
    bytes = std::move(preloaded_);
    preloadedName_.clear();
    return true;
  }
  const std::optional<std::string> entry = entryNameOfClass(dottedName);
  if (!entry) return false;
  const JarEntry* e = jar_.findEntry(*entry, false);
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
