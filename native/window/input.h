// Keys and the pointer, as the presenter (or a test) delivers them.
//
// A key goes as WM_KEYDOWN or WM_KEYUP to the focus window, or to the active window when
// nothing has the focus, unless a hot key (hot_keys.h) takes it. The window is the one that
// has the focus when the message is taken from the queue, not when the key came: a key typed
// ahead of one whose handling moves the focus goes where the focus went. lParam: repeat count 1,
// bits 16-23 a press's serial number (1-255, which finds its character; 0 in a key message
// no press made), bit 30 set when the key
// was already down (auto-repeat), bit 31 set on release.
// The character a key makes is given with its press; translateMessage turns the press
// into WM_CHAR with that character and the same lParam. A key of the phone's keypad has
// kKeypadKey set in lParam (its messages and its character's).
//
// The pointer goes to the window holding the capture, else to the window under it, in
// that window's client coordinates (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP; wParam
// MK_LBUTTON while the pen is down). A press on a window whose top-level window is not
// active activates it first. Windows that are disabled (or inside a disabled window) get
// nothing.
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

inline constexpr std::uint32_t kKeypadKey = 1u << 24;

// `character` 0: the key makes no character.
void injectKey(std::uint32_t virtualKey, bool down, char16_t character = 0, bool keypad = false);

enum class PointerAction { down, move, up };
void injectPointer(PointerAction action, Point screenPoint);

// Posts WM_CHAR for a key press that makes a character; true when it did.
bool translateMessage(const Message& message);

// The character the press a key message's lParam names makes; 0 for none, and for a key
// message no press made (a posted one, serial 0).
char16_t pressCharacter(LParam lParam);

// Whether the key is down now.
bool isKeyDown(std::uint32_t virtualKey);
// The pointer's last position in screen coordinates.
Point getPointerPosition();

}  // namespace brevanic::window
