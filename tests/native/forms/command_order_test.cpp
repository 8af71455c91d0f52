// Command order and the soft-key plan: the type ranking, the order of equal commands in
// short lists, long lists sorted by rank and priority, and the layouts of the soft keys
// and the menu for a table of command sets.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "forms/command_order.h"
#include "command_entries.h"

namespace brevanic::forms {
namespace {

using testing::command;

// Each command in a test has its own id, so the list of ids records the order alone, and a failed
// comparison prints plain numbers.
std::vector<std::int32_t> idsOf(const std::vector<CommandEntry>& v) {
  std::vector<std::int32_t> ids;
  for (const CommandEntry& c : v) ids.push_back(c.id);
  return ids;
}

TEST(CommandOrderTest, TypesRankOkFirstAndExitLast) {
  // The last two rows use types outside the eight named ones: 0 and 99 both get rank 9, so an
  // unknown type sorts after Exit.
  const std::pair<std::int32_t, std::int32_t> ranks[] = {
      {kCommandOk, 1},   {kCommandScreen, 2}, {kCommandItem, 3}, {kCommandCancel, 4}, {kCommandBack, 5},
      {kCommandStop, 6}, {kCommandHelp, 7},   {kCommandExit, 8}, {0, 9},              {99, 9}};
  for (const auto& [type, rank] : ranks) EXPECT_EQ(commandTypeRank(type), rank) << type;
}

TEST(CommandOrderTest, SortingAndTheSoftKeyPlan) {
  const std::u16string menu = u"Menu";
  struct Case {
    const char* name;
    std::vector<CommandEntry> commands;
    bool fullScreen;
    std::vector<std::int32_t> order;
    SoftKeyPlan::Bar bar;
    std::u16string left, right;
    std::vector<SoftKeyPlan::MenuEntry> entries;
    // False in one row only, full screen with no commands; full screen with two commands still
    // expects true.
    bool showMenuBar;
  };
  const Case cases[] = {
      {"none", {}, false, {}, SoftKeyPlan::Bar::keys, u"", u"", {}, true},
      {"one", {command(u"Exit", kCommandExit, 1, 113)}, false, {113}, SoftKeyPlan::Bar::keys, u"Exit", u"", {}, true},
      {"two on two keys",
       {command(u"Exit", kCommandExit, 1, 113), command(u"Go", kCommandScreen, 5, 114)},
       false, {114, 113}, SoftKeyPlan::Bar::keys, u"Go", u"Exit", {}, true},
      {"OK, then BACK, then EXIT",
       {command(u"Exit", kCommandExit, 1, 113), command(u"Ok", kCommandOk, 2, 114),
        command(u"Back", kCommandBack, 1, 115)},
       false, {114, 115, 113}, SoftKeyPlan::Bar::menu, u"Ok", u"Menu", {{115, u"Back"}, {113, u"Exit"}}, true},
      {"priority within a type",
       {command(u"B", kCommandScreen, 3, 1), command(u"A", kCommandScreen, -1, 2), command(u"C", kCommandScreen, 3, 3)},
       false, {2, 1, 3}, SoftKeyPlan::Bar::menu, u"A", u"Menu", {{1, u"B"}, {3, u"C"}}, true},
      {"full screen, no commands", {}, true, {}, SoftKeyPlan::Bar::menu, u"", u"Menu", {}, false},
      {"full screen, two commands",
       {command(u"Exit", kCommandExit, 1, 113), command(u"Go", kCommandScreen, 5, 114)},
       true, {114, 113}, SoftKeyPlan::Bar::menu, u"", u"Menu", {{114, u"Go"}, {113, u"Exit"}}, true},
  };
  for (const Case& c : cases) {
    // The table is const and sortCommands reorders its argument in place, so each case sorts a
    // copy.
    std::vector<CommandEntry> commands = c.commands;
    sortCommands(commands);
    EXPECT_EQ(idsOf(commands), c.order) << c.name;
    // The plan is made from the sorted list, since position decides the place. Exit, Ok and Back
    // rank 8, 1 and 5 and sort to 114, 115, 113: Ok takes the left key, and Back and Exit go to
    // the menu in that order. In full screen the left key stays blank and the first command goes
    // to the menu too.
    const SoftKeyPlan plan = planSoftKeys(commands, c.fullScreen, menu);
    EXPECT_EQ(plan.bar, c.bar) << c.name;
    EXPECT_EQ(plan.left, c.left) << c.name;
    EXPECT_EQ(plan.right, c.right) << c.name;
    EXPECT_EQ(plan.menu, c.entries) << c.name;
    EXPECT_EQ(plan.showMenuBar, c.showMenuBar) << c.name;
  }
}

TEST(CommandOrderTest, EqualCommandsKeepTheirOrderUpToSixteen) {
  for (std::int32_t n : {2, 9, 16}) {
    std::vector<CommandEntry> commands;
    // Types alternate while priority stays 1, so rank alone separates the two groups and the id
    // records the starting place. For n = 9 the result must be 1 3 5 7, then 0 2 4 6 8.
    for (std::int32_t i = 0; i < n; ++i)
      commands.push_back(command(u"x", i % 2 == 0 ? kCommandItem : kCommandScreen, 1, i));
    sortCommands(commands);
    std::vector<std::int32_t> expected;
    for (std::int32_t i = 1; i < n; i += 2) expected.push_back(i);  // SCREEN before ITEM
    for (std::int32_t i = 0; i < n; i += 2) expected.push_back(i);
    EXPECT_EQ(idsOf(commands), expected) << n;
  }
}

TEST(CommandOrderTest, LongListsAreSortedByRankAndPriority) {
  // A fixed seed makes the generator repeat its sequence, so a failure can be reproduced.
  std::mt19937 random(7);
  for (std::int32_t n : {17, 40, 300}) {
    std::vector<CommandEntry> commands;
    // Types run from 0 to 8, which takes in the unknown type 0, and priorities from -2 to 2. The
    // cast comes before the subtraction because the generator's result is unsigned and would wrap
    // below zero.
    for (std::int32_t i = 0; i < n; ++i)
      commands.push_back(command(u"x", static_cast<std::int32_t>(random() % 9), static_cast<std::int32_t>(random() % 5) - 2, i));
    std::vector<std::int32_t> before = idsOf(commands);
    sortCommands(commands);
    for (std::size_t i = 1; i < commands.size(); ++i) {
      // Pairs compare rank first and priority second. Equal neighbours pass, so the order of ties
      // in these long lists is left open.
      const auto key = [](const CommandEntry& c) { return std::make_pair(commandTypeRank(c.type), c.priority); };
      EXPECT_LE(key(commands[i - 1]), key(commands[i])) << n << " at " << i;
    }
    std::vector<std::int32_t> after = idsOf(commands);
    // With both id lists sorted, any command lost or duplicated by sortCommands shows up as a
    // difference.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << n;  // a permutation
  }
}

TEST(CommandOrderTest, ListsCompareByTheirIds) {
  const std::vector<CommandEntry> a{command(u"A", 1, 1, 5), command(u"B", 1, 1, 6)};
  // Labels, types and priorities all differ from those in a; only the ids 5 and 6 agree, and that
  // is enough for a match.
  std::vector<CommandEntry> b{command(u"Other", 4, 9, 5), command(u"Labels", 2, 0, 6)};
  EXPECT_TRUE(sameIds(a, b));
  b.pop_back();
  EXPECT_FALSE(sameIds(a, b));
  // The same ids in another order count as a different list.
  EXPECT_FALSE(sameIds(a, {a[1], a[0]}));
}

}  // namespace
}  // namespace brevanic::forms
