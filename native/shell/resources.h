// A program's resources, described in code: string tables, menus and menu bars by id, as
// the shell functions load them (menu_bar.h). There is no resource file format: each
// program builds its ResourceSet once and hands it to the calls that need it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "window/menu.h"

namespace brevanic::shell {

// One entry of a menu: text and id, a separator, or a pop-up with its own entries.
struct MenuEntryResource {
  std::u16string text;
  std::uint32_t id = 0;
  bool separator = false;
  std::vector<MenuEntryResource> popup;  // not empty: the entry opens this sub-menu
};

struct MenuResource {
  std::vector<MenuEntryResource> entries;
};

// A menu-bar button: its command id, the string id of its text, and whether it opens a
// menu: the pop-up of entry `menuEntry` of the bar's menu resource (-1 for none).
struct MenuBarButtonResource {
  std::uint32_t id = 0;
  std::uint32_t textId = 0;
  bool dropDown = false;
  std::int32_t menuEntry = -1;
};

struct MenuBarResource {
  std::uint32_t menuId = 0;  // 0: no menu
  std::vector<MenuBarButtonResource> buttons;
};

struct ResourceSet {
  std::map<std::uint32_t, std::u16string> strings;
  std::map<std::uint32_t, MenuResource> menus;
  std::map<std::uint32_t, MenuBarResource> menuBars;

  // "" for an unknown id.
  std::u16string string(std::uint32_t id) const;
  // A new pop-up menu holding the menu's entries; kNoMenu for an unknown id.
  window::Hmenu loadMenu(std::uint32_t id) const;
};

// Builds a pop-up menu of those entries (sub-menus included).
window::Hmenu buildMenu(const std::vector<MenuEntryResource>& entries);

}  // namespace brevanic::shell
