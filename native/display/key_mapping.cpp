/*
 * Turns a key's two keysyms and the modifier state into a MappedKey through a chain of tests in
 * which the first match wins. mapKey looks at Ctrl, then digits and the numeric keypad, then keys
 * with fixed codes, and leaves other keys that type a character to the end. A key that matches
 * nowhere gives an empty MappedKey, which reaches no window. No state is kept: the result depends
 * on the arguments alone.
 */
#include "display/key_mapping.h"

#include <algorithm>
#include <iterator>

namespace brevanic::display {

namespace {

// X keysyms.
constexpr std::uint32_t kBackSpace = 0xff08, kTab = 0xff09, kReturn = 0xff0d, kEscape = 0xff1b;
constexpr std::uint32_t kHome = 0xff50, kEnd = 0xff57, kDelete = 0xffff;
constexpr std::uint32_t kLeft = 0xff51, kUp = 0xff52, kRight = 0xff53, kDown = 0xff54;
constexpr std::uint32_t kPageUp = 0xff55, kPageDown = 0xff56;
constexpr std::uint32_t kKeypadEnter = 0xff8d, kKeypadMultiply = 0xffaa;
constexpr std::uint32_t kKeypad0 = 0xffb0, kKeypad9 = 0xffb9;
constexpr std::uint32_t kF1 = 0xffbe, kF2 = 0xffbf, kF3 = 0xffc0, kF4 = 0xffc1;
constexpr std::uint32_t kF8 = 0xffc5, kF9 = 0xffc6, kF11 = 0xffc8, kF12 = 0xffc9;
constexpr std::uint32_t kShiftLeft = 0xffe1, kShiftRight = 0xffe2;

struct KeysymCharacter {
  std::uint32_t keysym;
  std::uint32_t character;
};
// keysymCharacter searches this table by bisection, so its entries must stand in ascending keysym
// order.
constexpr KeysymCharacter kKeysymCharacters[] = {
#include "display/keysym_unicode.inc"
};
constexpr std::uint32_t kUnicodeKeysyms = 0x01000000;

MappedKey key(std::uint32_t virtualKey, std::uint32_t character = 0, bool keypad = false) {
  return {virtualKey, character, MappedKey::Request::none, keypad};
}

// The characters of the numeric keypad's other keys (the X keysym header gives them none):
// they type them as the keys above the letters do.
std::uint32_t keypadCharacter(std::uint32_t keysym) {
  switch (keysym) {
    case 0xff80: return ' ';  // KP_Space
    case 0xffab: return '+';  // KP_Add
    case 0xffac: return ',';  // KP_Separator
    case 0xffad: return '-';  // KP_Subtract
    case 0xffae: return '.';  // KP_Decimal
    case 0xffaf: return '/';  // KP_Divide
    case 0xffbd: return '=';  // KP_Equal
    default: return 0;
  }
}

}  // namespace

std::uint32_t keysymCharacter(std::uint32_t keysym) {
  std::uint32_t c = 0;
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
    c = keysym;
  } else if (keysym > kUnicodeKeysyms && keysym <= kUnicodeKeysyms + 0xFFFF) {
    // The offset is the character: 0x010020AC gives 0x20AC, the euro sign.
    c = keysym - kUnicodeKeysyms;
  } else {
    const auto it = std::lower_bound(std::begin(kKeysymCharacters), std::end(kKeysymCharacters), keysym,
                                     [](const KeysymCharacter& e, std::uint32_t k) { return e.keysym < k; });
    // lower_bound stops at the first keysym not below the one sought, so a missing keysym lands on
    // a larger neighbour or the end; only an exact match counts.
    if (it != std::end(kKeysymCharacters) && it->keysym == keysym) c = it->character;
  }
  // Characters the UTF-16 key messages carry in one unit; control characters type nothing.
  if (c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0xD800 && c <= 0xDFFF) || c > 0xFFFF) return 0;
  return c;
}

namespace {

bool printable(std::uint32_t keysym) { return keysymCharacter(keysym) != 0; }

}  // namespace

MappedKey mapKey(std::uint32_t plain, std::uint32_t shifted, bool shift, bool control) {
  // Ctrl is tested first, so while it is held F12, or a letter other than R and H, gives an empty
  // MappedKey.
  if (control) {
    if (plain == 'r' || plain == 'R') return {0, 0, MappedKey::Request::rotate};
    if (plain == 'h' || plain == 'H') return {0, 0, MappedKey::Request::help};
    return {};
  }
  if (plain >= '0' && plain <= '9') {
    // On a layout where shift+3 gives "#", this is virtual key 0x33 typing 0x23. When the shift
    // level types nothing, the plain digit is typed.
    const std::uint32_t typed = keysymCharacter(shift && printable(shifted) ? shifted : plain);
    return key(plain, typed);
  }
  // Keysym 0xffb5 becomes virtual key 0x35 typing "5"; shift plays no part here.
  if (plain >= kKeypad0 && plain <= kKeypad9)
    return key('0' + (plain - kKeypad0), '0' + (plain - kKeypad0), true);
  if (const std::uint32_t c = keypadCharacter(plain)) return key(0, c);
  switch (plain) {
    case kKeypadMultiply: return key(0x77, '*', true);
    case kF8: return key(0x77);
    case kF9: return key(0x78);
    case kLeft: return key(0x25);
    case kUp: return key(0x26);
    case kRight: return key(0x27);
    case kDown: return key(0x28);
    // The control characters 13, 8, 27 and 9 are given outright, as keysymCharacter answers 0 for
    // them.
    case kReturn:
    case kKeypadEnter: return key(0x0D, 13);
    case kBackSpace: return key(0x08, 8);
    case kEscape: return key(0x1B, 27);
    case kF1:
    case kPageUp: return key(0x70);
    case kF2:
    case kPageDown: return key(0x71);
    case kF3: return key(0x72);
    case kF4: return key(0x73);
    case kTab: return key(0x09, 9);
    case kHome: return key(0x24);
    case kEnd: return key(0x23);
    case kDelete: return key(0x2E);
    case kShiftLeft:
    case kShiftRight: return key(0x10);
    case kF11: return {0, 0, MappedKey::Request::showTaskManager};
    case kF12: return {0, 0, MappedKey::Request::toggleForeground};
    default: break;
  }
  if (!printable(plain)) return {};
  const std::uint32_t typed = keysymCharacter(shift && printable(shifted) ? shifted : plain);
  std::uint32_t virtualKey = 0;
  // Both cases of a letter give the capital's code. The small letter's own code would collide with
  // other keys: "q" is 0x71, which is F2's virtual key, and becomes 0x51.
  if (plain >= 'a' && plain <= 'z') virtualKey = plain - 'a' + 'A';
  if (plain >= 'A' && plain <= 'Z') virtualKey = plain;
  if (plain == ' ') virtualKey = ' ';
  return key(virtualKey, typed);
}

}  // namespace brevanic::display
