/*
 * Translates between virtual keys, key codes, game actions and key names by fixed switches. The
 * tables hold no state; only the shift key is read from the process's keyboard. gameAction leans
 * on keyName to tell a valid key without an action from an invalid code, so a change to the names
 * or to the typed range also changes its answers.
 */
#include "keys/key_tables.h"

#include "keys/keyboard_state.h"
#include "window/virtual_keys.h"

namespace brevanic::keys {

std::int32_t keyCodeForVirtualKey(std::uint32_t virtualKey, bool shift) {
  if (virtualKey >= window::VK_0 && virtualKey <= window::VK_9) {
    // A digit's virtual key equals its character code, so it passes through unchanged. With shift,
    // 3 gives '#' (35), 8 gives '*' (42), and the other digits give no code.
    if (!shift) return static_cast<std::int32_t>(virtualKey);
    if (virtualKey == 0x33) return kPound;
    if (virtualKey == 0x38) return kStar;
    return 0;
  }
  switch (virtualKey) {
    case window::VK_BACK:
    case window::VK_ESCAPE: return kClear;
    case window::VK_RETURN:
    case window::VK_ACTION: return kSelect;
    case window::VK_LEFT: return kLeft;
    case window::VK_UP: return kUp;
    case window::VK_RIGHT: return kRight;
    case window::VK_DOWN: return kDown;
    case window::VK_F1: return kSoftKey1;
    case window::VK_F2: return kSoftKey2;
    case window::VK_F3: return kSend;
    case window::VK_F4: return kEnd;
    case window::VK_F8: return kStar;
    case window::VK_F9: return kPound;
    default: return 0;
  }
}

std::int32_t OPL_midp_virtualKeyToKeyCode(std::uint32_t virtualKey, std::uint32_t /*flags*/) {
  return keyCodeForVirtualKey(virtualKey, processKeyboard().shiftHeld());
}

// Ids between the game actions that have no action of their own, such as 3, 4 and 7, answer 0.
// Game A to D lie on the corner digits 1, 3, 7 and 9, which gameAction maps back.
std::int32_t OPL_midp_keyCodeForKey(std::int32_t id) {
  switch (id) {
    case kGameUp: return kUp;
    case kGameLeft: return kLeft;
    case kGameRight: return kRight;
    case kGameDown: return kDown;
    case kGameFire: return kSelect;
    case kGameA: return '1';
    case kGameB: return '3';
    case kGameC: return '7';
    case kGameD: return '9';
    case 100: return kUp;
    case 101: return kDown;
    case 102: return kLeft;
    case 103: return kRight;
    case 104: return kSelect;
    case 105: return kSoftKey1;
    case 106: return kSoftKey2;
    case 107: return kEnd;
    case 108: return kClear;
    default: return 0;
  }
}

std::int32_t OPL_midp_gameAction(std::int32_t code) {
  switch (code) {
    case kUp:
    case '2': return kGameUp;
    case kDown:
    case '8': return kGameDown;
    case kLeft:
    case '4': return kGameLeft;
    case kRight:
    case '6': return kGameRight;
    case kSelect:
    case '5': return kGameFire;
    case '1': return kGameA;
    case '3': return kGameB;
    case '7': return kGameC;
    case '9': return kGameD;
    case '0':
    case kPound:
    case kStar:
    case kSoftKey1:
    case kSoftKey2:
    case kClear:
    case kSend:
    case kEnd:
    case kPower: return 0;
    // Tab, space and a letter such as 'a' have a name and answer 0; 0x7F has none and answers -1.
    default: return keyName(code).empty() ? -1 : 0;
  }
}

// The answer points to a string literal, so the caller neither frees it nor has to copy it in
// time.
const char* OPL_midp_keyName(std::int32_t code) {
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  if (code >= '0' && code <= '9') return kDigits[code - '0'];
  switch (code) {
    case kPower: return "POWER";
    case kEnd: return "END";
    case kSend: return "SEND";
    case kClear: return "CLEAR";
    case kSoftKey2: return "SOFT2";
    case kSoftKey1: return "SOFT1";
    case kSelect: return "SELECT";
    case kRight: return "RIGHT";
    case kLeft: return "LEFT";
    case kDown: return "DOWN";
    case kUp: return "UP";
    case kPound: return "#";
    case kStar: return "*";
    case '\t': return "TAB";
    case ' ': return "SPACE";
    default: return nullptr;
  }
}

// Space is left out here but still gets a name from the table. Negative device codes fail both
// ranges.
bool typedCharacterCode(std::int32_t code) {
  return (code > 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xffff && (code < 0xd800 || code > 0xdfff));
}

std::u16string keyName(std::int32_t code) {
  // The table goes first, so '#', '*' and digits take their names from it. A typed code is at most
  // 0xFFFF, so the cast below loses nothing.
  if (const char* name = OPL_midp_keyName(code)) return std::u16string(name, name + std::char_traits<char>::length(name));
  if (typedCharacterCode(code)) return std::u16string(1, static_cast<char16_t>(code));
  return {};
}

}  // namespace brevanic::keys
