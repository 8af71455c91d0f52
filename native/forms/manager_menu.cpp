/*
 * Holds the extra menu entries and matches commands against them. setCount fixes the size first,
 * as setEntry refuses an index beyond it; match then looks a command up by label and priority.
 */
#include "forms/manager_menu.h"

#include <algorithm>

namespace brevanic::forms {

void ManagerMenuTable::setCount(std::int32_t count, std::int32_t groupA, std::int32_t groupB) {
  entries_.resize(static_cast<std::size_t>(std::max(count, 0)));
  groupA_ = groupA;
  groupB_ = groupB;
}

bool ManagerMenuTable::setEntry(std::int32_t index, const ExtraMenuEntry& entry) {
  if (index < 0 || index >= count()) return false;
  // Entry 0 is compared by label alone, so a change of just its priority, kind or separator is
  // refused too.
  if (index == 0 && entries_[0].label == entry.label) return false;
  entries_[static_cast<std::size_t>(index)] = entry;
  return true;
}

const ExtraMenuEntry& ManagerMenuTable::entry(std::int32_t index) const {
  static const ExtraMenuEntry none;
  return index < 0 || index >= count() ? none : entries_[static_cast<std::size_t>(index)];
}

bool ManagerMenuTable::matches(const CommandEntry& command, std::int32_t index) const {
  if (index < 0 || index >= count()) return false;
  const ExtraMenuEntry& e = entries_[static_cast<std::size_t>(index)];
  return e.label == command.label && e.priority == command.priority;
}

// With duplicate entries the lowest index wins.
std::int32_t ManagerMenuTable::match(const CommandEntry& command) const {
  for (std::int32_t i = 0; i < count(); ++i)
    if (matches(command, i)) return i;
  return -1;
}

}  // namespace brevanic::forms
