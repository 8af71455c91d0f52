// The key tables: virtual key to MIDP key code, the fixed key codes behind game actions and
// the runtime's own keys, game actions and key names.
#pragma once

#include <cstdint>
#include <string>

#include "keys/key_codes.h"

namespace brevanic::keys {

// The MIDP code of a virtual key with the shift key held or not; 0 for none.
std::int32_t keyCodeForVirtualKey(std::uint32_t virtualKey, bool shift);

// The same, with the shift state of the platform's keyboard (keyboard_state.h). The second
// argument, the key message's flags, is not used.
std::int32_t OPL_midp_virtualKeyToKeyCode(std::uint32_t virtualKey, std::uint32_t flags);

// Ids 1-12 are game actions (the code Canvas.getKeyCode answers), 100-108 the runtime's
// fixed keys; 0 for none.
std::int32_t OPL_midp_keyCodeForKey(std::int32_t id);

// The game action of a key code; 0 for a valid key without action (a named one, keyName),
// -1 for an invalid code.
std::int32_t OPL_midp_gameAction(std::int32_t code);

// The name of a device key ("UP", "SOFT1", "#", "7" ..., "TAB", "SPACE"), or null for a
// code without one.
const char* OPL_midp_keyName(std::int32_t code);

// Whether the code is a character a key types that a canvas gets as its code (the PC
// keyboard's other keys: letters, punctuation, accented and other scripts' letters): the
// printable UTF-16 units, 0x21-0x7E and 0xA0-0xFFFF less the surrogates.
bool typedCharacterCode(std::int32_t code);

// The name of every code a canvas can get: the device key's name, else the typed character
// itself; empty for a code no key gives.
std::u16string keyName(std::int32_t code);

}  // namespace brevanic::keys
