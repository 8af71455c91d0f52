// Pop-up menus: lists of text entries (each with a command id, greyed or checked),
// separators and sub-menus, behind 32-bit handles, and the modal loop that shows one.
//
// An entry is addressed by its command id (MF_BYCOMMAND, searched through the sub-menus
// too) or by its position (MF_BYPOSITION). Destroying a menu destroys its sub-menus;
// removing a sub-menu's entry (removeMenu) keeps the sub-menu, deleting it destroys it.
//
// trackPopupMenuEx shows the menu as a top-level window above all others, anchored at a
// screen point, and runs its own loop until the user chooses or cancels; sends from other
// threads are served meanwhile. The first entry that can be chosen is selected; Up and
// Down move the selection over the entries that can be chosen (wrapping), Right or Return
// opens a sub-menu, Left or Escape closes the innermost open menu, Return (or the action
// key) chooses; a tap chooses an entry or opens a sub-menu, a tap elsewhere cancels, and
// so does a hot key or the focus moving away. Keys and taps go to the menu while it is
// open, nowhere else. A quit request cancels and is posted again for the outer loop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window/types.h"

namespace brevanic::window {

enum class Hmenu : std::uint32_t {};
inline constexpr Hmenu kNoMenu{};

inline constexpr std::uint32_t MF_STRING = 0x0000;
inline constexpr std::uint32_t MF_ENABLED = 0x0000;
inline constexpr std::uint32_t MF_UNCHECKED = 0x0000;
inline constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
inline constexpr std::uint32_t MF_GRAYED = 0x0001;
inline constexpr std::uint32_t MF_DISABLED = 0x0002;
inline constexpr std::uint32_t MF_CHECKED = 0x0008;
inline constexpr std::uint32_t MF_POPUP = 0x0010;
inline constexpr std::uint32_t MF_BYPOSITION = 0x0400;
inline constexpr std::uint32_t MF_SEPARATOR = 0x0800;

inline constexpr std::uint32_t TPM_LEFTALIGN = 0x0000;
inline constexpr std::uint32_t TPM_TOPALIGN = 0x0000;
inline constexpr std::uint32_t TPM_RIGHTALIGN = 0x0008;
inline constexpr std::uint32_t TPM_BOTTOMALIGN = 0x0020;
inline constexpr std::uint32_t TPM_NONOTIFY = 0x0080;
inline constexpr std::uint32_t TPM_RETURNCMD = 0x0100;

inline constexpr std::uint32_t kMenuFailed = 0xFFFFFFFF;

Hmenu createPopupMenu();
// False for a dead handle.
bool destroyMenu(Hmenu menu);
bool isMenu(Hmenu menu);

// With MF_POPUP `idOrSubMenu` is the sub-menu's handle, else the command id; a separator
// has neither text nor id.
bool appendMenu(Hmenu menu, std::uint32_t flags, std::uintptr_t idOrSubMenu,
                std::u16string_view text);
// Before the entry `item` (a position with MF_BYPOSITION, or a command id); a position at
// or past the end appends.
bool insertMenu(Hmenu menu, std::uint32_t item, std::uint32_t flags, std::uintptr_t idOrSubMenu,
                std::u16string_view text);
bool removeMenu(Hmenu menu, std::uint32_t item, std::uint32_t flags);
bool deleteMenu(Hmenu menu, std::uint32_t item, std::uint32_t flags);

// -1 for a dead handle.
std::int32_t getMenuItemCount(Hmenu menu);
// The command id at a position; kMenuFailed for a sub-menu or no entry.
std::uint32_t getMenuItemID(Hmenu menu, std::int32_t position);
// kNoMenu when the entry is no sub-menu.
Hmenu getSubMenu(Hmenu menu, std::int32_t position);
// The entry's MF_ flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR); kMenuFailed when
// there is no such entry.
std::uint32_t getMenuState(Hmenu menu, std::uint32_t item, std::uint32_t flags);
std::u16string getMenuString(Hmenu menu, std::uint32_t item, std::uint32_t flags);
// Both answer the previous state (MF_GRAYED or MF_ENABLED; MF_CHECKED or MF_UNCHECKED), or
// kMenuFailed when there is no such entry.
std::uint32_t enableMenuItem(Hmenu menu, std::uint32_t item, std::uint32_t flags);
std::uint32_t checkMenuItem(Hmenu menu, std::uint32_t item, std::uint32_t flags);

// Shows the menu at (x, y) (the corner the TPM_ alignment flags name) until the user
// chooses or cancels. With TPM_RETURNCMD answers the chosen id (0 when cancelled);
// otherwise posts WM_COMMAND with the id to `owner` (unless TPM_NONOTIFY) and answers
// whether something was chosen.
std::uint32_t trackPopupMenuEx(Hmenu menu, std::uint32_t flags, std::int32_t x, std::int32_t y,
                               Hwnd owner);

// The window of the innermost open menu of this process, kNoWindow when none is open.
Hwnd openMenuWindow();

}  // namespace brevanic::window
