// The PC keyboard as the device's keys: an X keysym (as pressed, and as the shift level
// gives it) becomes the platform's virtual key and the character it types, or a request.
//
//   digits, keypad digits     0x30-0x39, typing the digit (with shift: what shift types);
//                             keypad digits are the phone's keypad (multi-tap in editors)
//   keypad *, F8              0x77 ("*"); keypad * also types "*" (a canvas gets it once, as 42)
//   keypad / + - . , = space  no virtual key, typing their character (as other printable keys)
//   F9                        0x78 ("#"); shift+3 and shift+8 are "#" and "*" by the tables
//   arrows                    0x25-0x28
//   Enter, keypad Enter       0x0D (select)
//   Backspace, Escape         0x08, 0x1B (clear), typing 8 and 27
//   F1, F2, Page Up, Page Down 0x70, 0x71 (the soft keys)
//   F3, F4                    0x72, 0x73 (send, end)
//   Tab                       0x09, typing 9
//   Home, End, Delete         0x24, 0x23, 0x2E
//   Shift                     0x10
//   other printable keys      their letter's virtual key (A-Z 0x41-0x5A, space 0x20, else 0),
//                             typing the character (a key of virtual key 0 is pressed and
//                             released like any other): Latin-1 keysyms are their character,
//                             the other keysyms of the X keysym header the character it
//                             gives them, keysyms 0x01000000 + c the character c (within
//                             UTF-16's one-unit range)
//   Ctrl+R                    turn the screen;  F12  to the background and back
//   Ctrl+H                    help (the platform's help request)
//   F11                       the task manager (what the phone's task-switch key sends)
#pragma once

#include <cstdint>

namespace brevanic::display {

struct MappedKey {
  enum class Request { none, rotate, toggleForeground, showTaskManager, help };
  std::uint32_t virtualKey = 0;  // 0: no key message
  std::uint32_t character = 0;   // 0: types nothing
  Request request = Request::none;
  bool keypad = false;           // a key of the phone's keypad (the PC's numeric keypad)

  // Whether the key goes to the window system, its press and its release alike (a key
  // with a character but no virtual key of its own included).
  bool reachesWindows() const { return request == Request::none && (virtualKey != 0 || character != 0); }
};

// The character a keysym types; 0 for none (and for control characters).
std::uint32_t keysymCharacter(std::uint32_t keysym);

// `plain` is the keysym without modifiers, `shifted` the one of the shift level.
MappedKey mapKey(std::uint32_t plain, std::uint32_t shifted, bool shift, bool control);

}  // namespace brevanic::display
