// Keys and the pointer, as the presenter (or a test) delivers them.
//
// A key goes as WM_KEYDOWN or WM_KEYUP to the focus window, or to the active window when
// nothing has the focus, unless a hot key (hot_keys.h) takes it. The window is the one that
// has the focus when the message is taken from the queue, not when the key came: a key typed
// ahead of one whose handling moves the focus goes where the focus went. lParam: repeat
// count 1, bits 16-23 the key's scan code (the physical key; 0 when none was given, and in a
// key message no key made), bit 24 (kKeypadKey) a key of the phone's keypad, bit 25
// (kTypesCharacter) a press that types a character, bit 30 set when the key was already down
// (auto-repeat), bit 31 set on release.
// A key is down or up by its scan code, or by its virtual key when it has none: two keys of
// one virtual key (several have none of their own, all 0) are held and released each as
// itself. A release of a key that is not down is dropped.
// The character a key makes is given with its press and carried in its message
// (Message::character); translateMessage turns the press into WM_CHAR with that character
// and the press's lParam, whose bits 16-23 are the press's virtual key instead of its scan
// code (a window that took the press as its key tells its character apart by that). The
// character is the next message taken, ahead of the keys queued behind its press, so that
// presses, characters and releases come in the order the keys went.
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
inline constexpr std::uint32_t kTypesCharacter = 1u << 25;

// `character` 0: the key makes no character. `scanCode` names the physical key (1-255; 0:
// the virtual key stands for it).
void injectKey(std::uint32_t virtualKey, bool down, char16_t character = 0, bool keypad = false,
               std::uint8_t scanCode = 0);
// Releases every key that is down (the keyboard went to another program, which gets
// their releases).
void releaseAllKeys();

enum class PointerAction { down, move, up };
void injectPointer(PointerAction action, Point screenPoint);

// Posts WM_CHAR for a key press that makes a character; true when it did.
bool translateMessage(const Message& message);

// Whether the key is down now.
bool isKeyDown(std::uint32_t virtualKey);
// The pointer's last position in screen coordinates.
Point getPointerPosition();

}  // namespace brevanic::window
