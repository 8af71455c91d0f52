// The application manager's extra menu entries: a table the manager fills through two
// natives, from which the command manager builds the grouped menu of the manager's own
// screens. Entries 0 .. A-1 form the first group (a sub-menu), A .. A+B-1 the second; entry
// A+B names the left soft key; the rest go into the menu itself unless their kind is 3.
//
// The table belongs to the form window and is changed only on the UI thread: the natives
// reach it through a synchronous message to the form window (form_window.h), so a rebuild
// of the menus never reads an entry while it is being replaced.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/command_order.h"

namespace brevanic::forms {

struct ExtraMenuEntry {
  std::u16string label;
  std::int32_t priority = 0;
  std::int32_t kind = 0;  // 0 main menu, 1 first sub-menu, 2 second sub-menu, 3 not shown
  bool separator = false;  // a separator follows the entry
};

// The priority that marks a command list as the application manager's.
inline constexpr std::int32_t kManagerMenuPriority = 666666;

class ManagerMenuTable {
 public:
  // The entry count and the two group sizes; entries beyond the count are dropped, new
  // ones start empty.
  void setCount(std::int32_t count, std::int32_t groupA, std::int32_t groupB);
  // Refused (false, nothing changed) for an index outside the count, and for entry 0 when
  // its label stays the same.
  bool setEntry(std::int32_t index, const ExtraMenuEntry& entry);

  std::int32_t count() const { return static_cast<std::int32_t>(entries_.size()); }
  std::int32_t groupA() const { return groupA_; }
  std::int32_t groupB() const { return groupB_; }
  // An empty entry for an index outside the table.
  const ExtraMenuEntry& entry(std::int32_t index) const;
  // The index of the extra entry a command matches (same label and priority), or -1.
  std::int32_t match(const CommandEntry& command) const;
  // Whether a command matches entry `index`.
  bool matches(const CommandEntry& command, std::int32_t index) const;

 private:
  std::vector<ExtraMenuEntry> entries_;
  std::int32_t groupA_ = 0;
  std::int32_t groupB_ = 0;
};

}  // namespace brevanic::forms
