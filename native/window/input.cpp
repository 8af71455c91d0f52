/*
 * Turns raw key and pointer events into posted window messages and remembers what is held.
 * injectKey updates the held-key state, offers the key to the hot keys and otherwise posts it to
 * the focus; injectPointer picks a target window, activates it on a press and posts in its client
 * coordinates; translateMessage later makes the character from a press taken from the queue. The
 * state sits behind one mutex, which is let go before messages are posted or other window
 * functions are called.
 */
#include "window/input.h"

#include <array>
#include <mutex>
#include <vector>

#include "window/focus.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/scroll_bar.h"
#include "window/styles.h"
#include "window/virtual_keys.h"
#include "window/window_manager.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::window {

namespace detail {
bool matchHotKey(std::uint32_t virtualKey, std::uint32_t modifiers, bool down, Message& out);
// Posts a key message to the thread of the window that takes keys now, for the window that
// takes them when it is taken (message_queue.cpp); false when no window takes keys.
bool postToFocus(std::uint32_t message, WParam wParam, LParam lParam, char16_t character);
// Posts a message to the window's thread ahead of every message posted before (message_queue.cpp).
bool postNext(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam);
}  // namespace detail

namespace {

// A physical key that is down: what its release is injected as when all keys are released.
struct HeldKey {
  bool down = false;
  std::uint8_t virtualKey = 0;
  bool keypad = false;
};

struct InputState {
  std::mutex mutex;
  // By physical key: a scan code's at 256 + the code, a key given without one at its
  // virtual key.
  std::array<HeldKey, 512> held{};
  // How many physical keys of each virtual key are down.
  std::array<std::uint8_t, 256> downCount{};
  Point pointer;
  bool penDown = false;
};

// Allocated once and not deleted, so input arriving while the process shuts down still finds a
// live mutex.
InputState& state() {
  static auto* const instance = new InputState;
  return *instance;
}

// Expects the state's mutex to be held. A modifier counts while at least one of its physical keys
// is down, so letting go of one of two Shift keys keeps MOD_SHIFT.
std::uint32_t modifiersLocked(const InputState& s) {
  return (s.downCount[VK_MENU] != 0 ? MOD_ALT : 0) | (s.downCount[VK_CONTROL] != 0 ? MOD_CONTROL : 0) |
         (s.downCount[VK_SHIFT] != 0 ? MOD_SHIFT : 0);
}

}  // namespace

void injectKey(std::uint32_t virtualKey, bool down, char16_t character, bool keypad, std::uint8_t scanCode) {
  std::uint32_t key = virtualKey & 0xFF;
  bool wasDown;
  std::uint32_t modifiers;
  {
    InputState& s = state();
    std::lock_guard lock(s.mutex);
    HeldKey& held = s.held[scanCode != 0 ? 256u + scanCode : key];
    wasDown = held.down;
    if (!down && !wasDown) return;
    // Takes out the old count before a press adds the new one: an auto-repeat leaves the count as
    // it was, and a key whose mapping changed while held moves its count to the new virtual key.
    if (wasDown) --s.downCount[held.virtualKey];
    if (down) {
      ++s.downCount[key];
    } else {
      // Released as it was pressed, however the keyboard's mapping changed meanwhile.
      key = held.virtualKey;
      keypad = held.keypad;
    }
    held = {down, static_cast<std::uint8_t>(key), keypad};
    // Read after the count changed, so a modifier key's own press already carries its modifier,
    // and the release of its last key no longer does.
    modifiers = modifiersLocked(s);
  }
  Message hot;
  if (detail::matchHotKey(key, modifiers, down, hot)) {
    if (down && wasDown) hot.lParam |= static_cast<LParam>(kHotKeyRepeat);
    postMessage(hot.window, hot.message, hot.wParam, hot.lParam);
    return;
  }
  if (!down) character = 0;
  // A repeated press with scan code 30, no keypad and no character gives 0x401E0001: count 1, 30
  // in bits 16-23, bit 30 for already down. Its release gives 0xC01E0001.
  const std::uint32_t flags = 1 | (std::uint32_t{scanCode} << 16) | (wasDown ? kKeyPreviouslyDown : 0) |
                              (down ? 0 : kKeyReleased) | (keypad ? kKeypadKey : 0) |
                              (character != 0 ? kTypesCharacter : 0);
  detail::postToFocus(down ? WM_KEYDOWN : WM_KEYUP, key, static_cast<LParam>(static_cast<std::int32_t>(flags)),
                      character);
}

void releaseAllKeys() {
  struct Release {
    std::uint8_t virtualKey;
    bool keypad;
    std::uint8_t scanCode;
  };
  // Copied out first because injectKey locks the same mutex, which one thread cannot lock twice.
  // Slots from 256 up give back their scan code, slot 286 for example 30, so injectKey finds the
  // same slot again.
  std::vector<Release> releases;
  {
    InputState& s = state();
    std::lock_guard lock(s.mutex);
    for (std::size_t i = 0; i < s.held.size(); ++i)
      if (s.held[i].down)
        releases.push_back({s.held[i].virtualKey, s.held[i].keypad, static_cast<std::uint8_t>(i >= 256 ? i - 256 : 0)});
  }
  for (const Release& r : releases) injectKey(r.virtualKey, false, 0, r.keypad, r.scanCode);
}

void injectPointer(PointerAction action, Point screenPoint) {
  bool penDown;
  {
    InputState& s = state();
    std::lock_guard lock(s.mutex);
    // Stored before a target is sought, so the position is current even when no window takes the
    // event.
    s.pointer = screenPoint;
    if (action == PointerAction::down) s.penDown = true;
    if (action == PointerAction::up) s.penDown = false;
    penDown = s.penDown;
  }
  Hwnd target = getCapture();
  if (target == kNoWindow) target = windowFromPoint(screenPoint);
  if (target == kNoWindow) return;
  {
    detail::WindowManager& m = detail::manager();
    std::lock_guard lock(m.mutex);
    const detail::WindowRecord* r = m.find(target);
    if (r == nullptr || !m.enabledOnScreen(*r)) return;
  }
  if (action == PointerAction::down) {
    const Hwnd top = getTopLevel(target);
    const bool activates = (getWindowLong(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE) == 0;
    if (activates && top != getActiveWindow()) setActiveWindow(top);
    // A window that holds the capture gets its presses as client presses even over its scroll bar.
    const bool captured = getCapture() == target;
    bool onScrollBar;
    {
      detail::WindowManager& m = detail::manager();
      std::lock_guard lock(m.mutex);
      const detail::WindowRecord* r = m.find(target);
      onScrollBar = r != nullptr && !captured &&
                    detail::vscrollScreenRect(m, *r).contains(screenPoint);
    }
    if (onScrollBar) {
      postMessage(target, WM_NCLBUTTONDOWN, HTVSCROLL, makeLParam(screenPoint.x, screenPoint.y));
      return;
    }
  }
  const Point p = screenToClient(target, screenPoint);
  const std::uint32_t message = action == PointerAction::down ? WM_LBUTTONDOWN
                                : action == PointerAction::up ? WM_LBUTTONUP
                                                              : WM_MOUSEMOVE;
  postMessage(target, message, penDown ? MK_LBUTTON : 0, makeLParam(p.x, p.y));
}

bool translateMessage(const Message& message) {
  if (message.message != WM_KEYDOWN || message.character == 0) return false;
  const auto flags = static_cast<std::uint32_t>(message.lParam);
  // With wParam 0x41, a press's lParam of 0x021E0001 becomes 0x02410001 in the WM_CHAR.
  const std::uint32_t pressKey = static_cast<std::uint32_t>(message.wParam & 0xFF) << 16;
  return detail::postNext(message.window, WM_CHAR, message.character,
                     static_cast<LParam>(static_cast<std::int32_t>((flags & ~0xFF0000u) | pressKey)));
}

bool isKeyDown(std::uint32_t virtualKey) {
  InputState& s = state();
  std::lock_guard lock(s.mutex);
  return s.downCount[virtualKey & 0xFF] != 0;
}

Point getPointerPosition() {
  InputState& s = state();
  std::lock_guard lock(s.mutex);
  return s.pointer;
}

namespace detail {

Point pointerPosition() { return getPointerPosition(); }

}  // namespace detail

}  // namespace brevanic::window
