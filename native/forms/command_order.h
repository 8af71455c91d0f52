// How a screen's commands become soft keys and a menu: the command entries the form window
// keeps, their order (by command type, then priority) and the layout of the two soft keys
// and the menu. Pure functions: the command manager (command_manager.h) applies the plan to
// the shell's menu bars.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brevanic::forms {

// MIDP command types.
inline constexpr std::int32_t kCommandScreen = 1;
inline constexpr std::int32_t kCommandBack = 2;
inline constexpr std::int32_t kCommandCancel = 3;
inline constexpr std::int32_t kCommandOk = 4;
inline constexpr std::int32_t kCommandHelp = 5;
inline constexpr std::int32_t kCommandStop = 6;
inline constexpr std::int32_t kCommandExit = 7;
inline constexpr std::int32_t kCommandItem = 8;

// One command as the form window keeps it, copied by value from the class side.
struct CommandEntry {
  std::u16string label;
  std::u16string longLabel;
  std::int32_t type = 0;
  std::int32_t priority = 0;
  std::int32_t id = 0;  // the native command id that events carry back
  bool operator==(const CommandEntry&) const = default;
};

// OK 1, SCREEN 2, ITEM 3, CANCEL 4, BACK 5, STOP 6, HELP 7, EXIT 8, anything else 9.
std::int32_t commandTypeRank(std::int32_t type);

// Sorts by (type rank, priority), ascending. Lists of up to 16 entries keep the order of
// equal entries (an insertion sort); longer ones are partitioned around the median of the
// first, middle and last entries until the parts hold 16 or fewer, and keep no such order.
void sortCommands(std::vector<CommandEntry>& commands);

// Two lists are the same when they hold the same ids in the same order.
bool sameIds(const std::vector<CommandEntry>& a, const std::vector<CommandEntry>& b);

// The soft keys and menu of a command list (already sorted, the list's built-in select
// command removed), outside the application manager's menu mode.
struct SoftKeyPlan {
  enum class Bar { keys, menu };
  Bar bar = Bar::keys;
  std::u16string left;   // button 102
  std::u16string right;  // button 103
  struct MenuEntry {
    std::int32_t id;
    std::u16string label;
    bool operator==(const MenuEntry&) const = default;
  };
  std::vector<MenuEntry> menu;  // the entries of the menu behind button 103
  bool showMenuBar = true;      // full screen: whether the menu bar is selected at all
};

// Normal layout: up to two commands on the key bar (the first left, the second right);
// more: the first on the left key, `menuText` on the right key and the others in its menu.
// Full-screen layout: every command in the menu, the right key "Menu", the left key empty;
// the menu bar is selected only when there is a command.
SoftKeyPlan planSoftKeys(const std::vector<CommandEntry>& commands, bool fullScreen,
                         const std::u16string& menuText);

}  // namespace brevanic::forms
