/*
 * Decides the order of commands and how they are shared out between the soft keys and the menu.
 * Sorting goes by the rank of the type, then by priority; large lists are first partitioned
 * roughly, and an insertion sort finishes every list. The soft-key plan takes its commands in the
 * order given, so the list has to be sorted before it is planned.
 */
#include "forms/command_order.h"

#include <algorithm>
#include <cstddef>

namespace brevanic::forms {

namespace {

constexpr std::ptrdiff_t kInsertionLimit = 16;

// The type outweighs the priority: an OK command of priority 5 comes before a Screen command of
// priority 1. Within one type the lower number comes first.
bool before(const CommandEntry& a, const CommandEntry& b) {
  const std::int32_t ra = commandTypeRank(a.type);
  const std::int32_t rb = commandTypeRank(b.type);
  return ra != rb ? ra < rb : a.priority < b.priority;
}

// Stable: an entry moves left only past entries that come strictly after it.
void insertionSort(std::vector<CommandEntry>& v, std::ptrdiff_t first, std::ptrdiff_t last) {
  for (std::ptrdiff_t i = first + 1; i < last; ++i) {
    CommandEntry e = std::move(v[static_cast<std::size_t>(i)]);
    std::ptrdiff_t j = i;
    for (; j > first && before(e, v[static_cast<std::size_t>(j - 1)]); --j)
      v[static_cast<std::size_t>(j)] = std::move(v[static_cast<std::size_t>(j - 1)]);
    v[static_cast<std::size_t>(j)] = std::move(e);
  }
}

// Partitions [first, last) around the median of its first, middle and last entries until
// the parts hold 16 or fewer; the final insertion sort finishes them.
void partitionDown(std::vector<CommandEntry>& v, std::ptrdiff_t first, std::ptrdiff_t last) {
  while (last - first > kInsertionLimit) {
    auto at = [&](std::ptrdiff_t i) -> CommandEntry& { return v[static_cast<std::size_t>(i)]; };
    const std::ptrdiff_t mid = first + (last - first) / 2;
    // These three swaps order the first, middle and last entries. The ends then stop the two scans
    // below, which have no bounds checks of their own.
    if (before(at(mid), at(first))) std::swap(at(mid), at(first));
    if (before(at(last - 1), at(first))) std::swap(at(last - 1), at(first));
    if (before(at(last - 1), at(mid))) std::swap(at(last - 1), at(mid));
    // A copy, because the swaps below may move the entry at mid.
    const CommandEntry pivot = at(mid);
    std::ptrdiff_t i = first;
    std::ptrdiff_t j = last - 1;
    for (;;) {
      while (before(at(i), pivot)) ++i;
      while (before(pivot, at(j))) --j;
      if (i >= j) break;
      std::swap(at(i), at(j));
      ++i;
      --j;
    }
    // Recurse into the smaller part, loop on the larger.
    if (j + 1 - first < last - (j + 1)) {
      partitionDown(v, first, j + 1);
      first = j + 1;
    } else {
      partitionDown(v, j + 1, last);
      last = j + 1;
    }
  }
}

}  // namespace

std::int32_t commandTypeRank(std::int32_t type) {
  switch (type) {
    case kCommandOk: return 1;
    case kCommandScreen: return 2;
    case kCommandItem: return 3;
    case kCommandCancel: return 4;
    case kCommandBack: return 5;
    case kCommandStop: return 6;
    case kCommandHelp: return 7;
    case kCommandExit: return 8;
    // Unknown types rank behind Exit.
    default: return 9;
  }
}

void sortCommands(std::vector<CommandEntry>& commands) {
  const auto n = static_cast<std::ptrdiff_t>(commands.size());
  // Up to 16 entries, equal commands keep their given order; beyond that, partitioning may reorder
  // them.
  if (n > kInsertionLimit) partitionDown(commands, 0, n);
  insertionSort(commands, 0, n);
}

// Length and order count, labels and priorities do not: {1, 2} differs from {2, 1}, but a
// relabelled command with the same id compares equal.
bool sameIds(const std::vector<CommandEntry>& a, const std::vector<CommandEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const CommandEntry& x, const CommandEntry& y) { return x.id == y.id; });
}

SoftKeyPlan planSoftKeys(const std::vector<CommandEntry>& commands, bool fullScreen,
                         const std::u16string& menuText) {
  SoftKeyPlan plan;
  if (fullScreen) {
    for (const CommandEntry& c : commands) plan.menu.push_back({c.id, c.label});
    plan.bar = SoftKeyPlan::Bar::menu;
    plan.right = u"Menu";
    plan.showMenuBar = !commands.empty();
    return plan;
  }
  if (commands.size() <= 2) {
    plan.bar = SoftKeyPlan::Bar::keys;
    if (!commands.empty()) plan.left = commands[0].label;
    if (commands.size() == 2) plan.right = commands[1].label;
    return plan;
  }
  plan.bar = SoftKeyPlan::Bar::menu;
  plan.left = commands[0].label;
  plan.right = menuText;
  // Starts at 1 because the first command sits on the left key: A, B, C gives A on the key and B,
  // C in the menu.
  for (std::size_t i = 1; i < commands.size(); ++i) plan.menu.push_back({commands[i].id, commands[i].label});
  return plan;
}

}  // namespace brevanic::forms
