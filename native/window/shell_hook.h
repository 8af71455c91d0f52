// The shell's hook window: the one window (the task bar) that hears of what the shell shows
// about other programs' windows. A posted WM_SHELLHOOK tells it that the active window
// changed (HSHELL_WINDOWACTIVATED, lParam the window now active, kNoWindow for none) or
// that a top-level window's text changed through WM_SETTEXT (HSHELL_REDRAW, lParam that
// window). The hook window reads what it shows itself when it paints.
#pragma once

#include <cstdint>

#include "window/message_numbers.h"
#include "window/types.h"

namespace brevanic::window {

inline constexpr std::uint32_t WM_SHELLHOOK = WM_APP + 0x0102;
inline constexpr WParam HSHELL_WINDOWACTIVATED = 4;
inline constexpr WParam HSHELL_REDRAW = 6;

// Any thread; kNoWindow removes the hook window.
void registerShellHookWindow(Hwnd window);

namespace detail {
// Posts WM_SHELLHOOK to the hook window, if there is one. Call without the manager's lock.
void notifyShell(WParam code, Hwnd window);
}  // namespace detail

}  // namespace brevanic::window
