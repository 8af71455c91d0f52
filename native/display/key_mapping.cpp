#include "display/key_mapping.h"

namespace brevanic::display {

namespace {

// X keysyms.
constexpr std::uint32_t kBackSpace = 0xff08, kTab = 0xff09, kReturn = 0xff0d, kEscape = 0xff1b;
constexpr std::uint32_t kLeft = 0xff51, kUp = 0xff52, kRight = 0xff53, kDown = 0xff54;
constexpr std::uint32_t kPageUp = 0xff55, kPageDown = 0xff56;
constexpr std::uint32_t kKeypadEnter = 0xff8d, kKeypadMultiply = 0xffaa;
constexpr std::uint32_t kKeypad0 = 0xffb0, kKeypad9 = 0xffb9;
constexpr std::uint32_t kF1 = 0xffbe, kF2 = 0xffbf, kF3 = 0xffc0, kF4 = 0xffc1;
constexpr std::uint32_t kF8 = 0xffc5, kF9 = 0xffc6, kF12 = 0xffc9;
constexpr std::uint32_t kShiftLeft = 0xffe1, kShiftRight = 0xffe2;

bool printable(std::uint32_t keysym) {
  return (keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff);
}

MappedKey key(std::uint32_t virtualKey, std::uint32_t character = 0) {
  return {virtualKey, character, MappedKey::Request::none};
}

}  // namespace

MappedKey mapKey(std::uint32_t plain, std::uint32_t shifted, bool shift, bool control) {
  if (control) {
    if (plain == 'r' || plain == 'R') return {0, 0, MappedKey::Request::rotate};
    return {};
  }
  if (plain >= '0' && plain <= '9') {
    const std::uint32_t typed = shift && printable(shifted) ? shifted : plain;
    return key(plain, typed);
  }
  if (plain >= kKeypad0 && plain <= kKeypad9) return key('0' + (plain - kKeypad0), '0' + (plain - kKeypad0));
  switch (plain) {
    case kKeypadMultiply: return key(0x77, '*');
    case kF8: return key(0x77);
    case kF9: return key(0x78);
    case kLeft: return key(0x25);
    case kUp: return key(0x26);
    case kRight: return key(0x27);
    case kDown: return key(0x28);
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
    case kShiftLeft:
    case kShiftRight: return key(0x10);
    case kF12: return {0, 0, MappedKey::Request::toggleForeground};
    default: break;
  }
  if (!printable(plain)) return {};
  const std::uint32_t typed = shift && printable(shifted) ? shifted : plain;
  std::uint32_t virtualKey = 0;
  if (plain >= 'a' && plain <= 'z') virtualKey = plain - 'a' + 'A';
  if (plain >= 'A' && plain <= 'Z') virtualKey = plain;
  if (plain == ' ') virtualKey = ' ';
  return key(virtualKey, typed);
}

}  // namespace brevanic::display
