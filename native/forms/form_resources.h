// The form window's resources: its title (string 128), the texts of the soft-key buttons
// (40001, 40002, 40003 "Done"), menu 128, the menu bars 128, 129 and 130 and the pop-up
// choice list's bar 107 (one button, "Done", id 1); and the localised texts of
// the command code (4000 the "Menu" key, 4633 and 4235 the manager's two sub-menus, 46666
// the menu-mode entry), read from the language's text library with built-in English
// defaults.
#pragma once

#include <cstdint>
#include <string>

#include "shell/resources.h"

namespace brevanic::forms {

inline constexpr std::uint32_t kTitleString = 128;
inline constexpr std::uint32_t kPopupMenuBar = 107;

const shell::ResourceSet& formResources();

// The localised text of that id (at most 260 units), or its built-in default.
std::u16string localisedFormText(std::uint32_t id);
// The label the class side gives the List's built-in select command (text 5 of the native
// forms' group).
std::u16string selectCommandLabel();

}  // namespace brevanic::forms
