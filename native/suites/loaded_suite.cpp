#include "suites/loaded_suite.h"

#include "kernel/classes/kernel_classes.h"
#include "kernel/heap/gc_roots.h"
#include "kernel/strings/modified_utf8.h"

namespace brevanic::suites {

LoadedSuite::~LoadedSuite() {
  kernel::Kernel& k = kernel::kernel();
  if (region_ != 0) k.codeMaps.removeRegions(region_);
  if (!roots_.empty() && k.roots != nullptr) k.roots->removeExactSlots(roots_);
}

kernel::Address LoadedSuite::find(std::u16string_view dottedName) const {
  auto found = classes_.find(std::u16string(dottedName));
  return found == classes_.end() ? 0 : found->second;
}

kernel::Address LoadedSuite::mainMethod(kernel::Address record) const {
  auto found = mains_.find(record);
  return found == mains_.end() ? 0 : found->second;
}

void LoadedSuite::addClass(std::u16string name, kernel::Address record, kernel::Address main) {
  classes_.emplace(std::move(name), record);
  if (main != 0) mains_.emplace(record, main);
}

const FailedClass* LoadedSuite::failure(std::u16string_view dottedName) const {
  auto found = failed_.find(std::u16string(dottedName));
  return found == failed_.end() ? nullptr : &found->second;
}

void LoadedSuite::addFailure(const FailedClass& failed) {
  failed_.emplace(kernel::decodeModifiedUtf8(failed.name), failed);
}

void LoadedSuite::addMethodRange(kernel::Address start, kernel::Address end, std::u16string name) {
  methods_[start] = {end, std::move(name)};
}

std::optional<std::u16string> LoadedSuite::describe(kernel::Address address) const {
  auto after = methods_.upper_bound(address);
  if (after == methods_.begin()) return std::nullopt;
  const auto& [start, range] = *std::prev(after);
  if (address - start >= range.first - start) return std::nullopt;
  return range.second;
}

void LoadedSuite::registerRoots(std::span<kernel::Address> slots) {
  roots_ = slots;
  if (!slots.empty()) kernel::kernel().roots->addExactSlots(slots);
}

}  // namespace brevanic::suites
