// Hot keys: a key (with modifiers) that goes to one window as WM_HOTKEY, wherever the
// focus is: wParam the hot key's id, lParam the modifiers in the low word and the virtual
// key in the high word. Registered with MOD_KEYUP, the release comes as WM_HOTKEY too,
// with MOD_KEYUP in the modifiers; otherwise the release goes its ordinary way.
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

// False for a dead window or a key and modifiers another hot key holds; the window's own
// hot key with the same id is replaced.
bool registerHotKey(Hwnd window, std::int32_t id, std::uint32_t modifiers,
                    std::uint32_t virtualKey);
bool unregisterHotKey(Hwnd window, std::int32_t id);

}  // namespace brevanic::window
