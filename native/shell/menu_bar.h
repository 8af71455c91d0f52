// The shell's menu bars: a bar of soft-key buttons along the bottom of the screen that a
// window creates from a menu-bar resource, the full-screen switch of the shell's bars, and
// handing a key back to the focused control.
//
// A menu bar is a top-level window owned by the window that made it, above all others,
// never activated, as wide as the screen and as high as the menu-bar metric at its
// bottom. Its buttons share the bar equally, left to right; each shows its text, greyed
// when indeterminate or disabled. A tap on an enabled button sends the owner WM_COMMAND
// with the button's id, or opens the button's menu (above the bar, at the right edge)
// when it has one; the chosen entry's id comes to the owner as WM_COMMAND.
//
// Keys: the soft keys (VK_F1 for the first button, VK_F2 for the second) and the back key
// (VK_ESCAPE) belong to the active menu bar, the visible bar shown last. A key the bar is
// told to override with SHMBOF_NOTIFY goes to the owner as WM_HOTKEY (press, and release
// with MOD_KEYUP in the modifiers) instead; a soft key not overridden presses its button
// as a tap does (its release goes its ordinary way); the back key not overridden is left
// alone.
#pragma once

#include <cstdint>
#include <string>

#include "shell/resources.h"
#include "window/message_numbers.h"
#include "window/types.h"

namespace brevanic::shell {

using window::Hwnd;

inline constexpr std::uint32_t TB_GETBUTTONINFO = window::WM_USER + 63;
inline constexpr std::uint32_t TB_SETBUTTONINFO = window::WM_USER + 64;
inline constexpr std::uint32_t SHCMBM_GETSUBMENU = window::WM_USER + 401;
inline constexpr std::uint32_t SHCMBM_OVERRIDEKEY = window::WM_USER + 403;

inline constexpr std::uint32_t TBIF_TEXT = 0x0002;
inline constexpr std::uint32_t TBIF_STATE = 0x0004;
inline constexpr std::uint32_t TBIF_LPARAM = 0x0010;

inline constexpr std::uint8_t TBSTATE_ENABLED = 0x04;
inline constexpr std::uint8_t TBSTATE_INDETERMINATE = 0x10;

// SHCMBM_OVERRIDEKEY: wParam the key, lParam the mask of flags to change in its low word
// and their values in its high word.
inline constexpr std::uint32_t SHMBOF_NODEFAULT = 0x0001;
inline constexpr std::uint32_t SHMBOF_NOTIFY = 0x0002;

// TB_SETBUTTONINFO and TB_GETBUTTONINFO (wParam the button id, lParam this; the answer is
// the button's index, -1 for no such button). `lParam` of a button is its menu.
struct ButtonInfo {
  std::uint32_t mask = 0;
  std::u16string text;
  std::uint8_t state = 0;
  std::uintptr_t lParam = 0;
};

struct MenuBarInfo {
  Hwnd parent = window::kNoWindow;
  std::uint32_t resourceId = 0;
  const ResourceSet* resources = nullptr;
};

// The bar's window; kNoWindow for an unknown resource or without a parent.
Hwnd shCreateMenuBar(const MenuBarInfo& info);
// After the screen turned: every bar that has a size moves to the new bottom edge, as wide
// as the turned screen (a bar kept without a size, to take keys only, stays as it is).
void placeMenuBars();

// The full-screen switch of the shell's bars: SHFS_HIDETASKBAR hides the task bar above,
// SHFS_SHOWTASKBAR shows it again; the input-panel button and the start icon are not
// drawn here, so their flags change nothing.
inline constexpr std::uint32_t SHFS_SHOWTASKBAR = 0x0001;
inline constexpr std::uint32_t SHFS_HIDETASKBAR = 0x0002;
inline constexpr std::uint32_t SHFS_SHOWSIPBUTTON = 0x0004;
inline constexpr std::uint32_t SHFS_HIDESIPBUTTON = 0x0008;
inline constexpr std::uint32_t SHFS_SHOWSTARTICON = 0x0010;
inline constexpr std::uint32_t SHFS_HIDESTARTICON = 0x0020;
bool shFullScreen(Hwnd window, std::uint32_t flags);
// The window that stands for the task bar (the UI thread's); kNoWindow for none.
void setShellTaskBar(Hwnd taskBar);

// Sends the message to the window that has the focus; answers its result (0 without one).
window::LResult shSendBackToFocusWindow(std::uint32_t message, window::WParam wParam,
                                        window::LParam lParam);

}  // namespace brevanic::shell
