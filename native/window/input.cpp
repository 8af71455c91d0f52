#include "window/input.h"

#include <array>
#include <mutex>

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
bool postToFocus(std::uint32_t message, WParam wParam, LParam lParam);
}  // namespace detail

namespace {

struct InputState {
  std::mutex mutex;
  std::array<bool, 256> down{};
  // The characters of the latest presses by their serial numbers: a press's character is
  // found by the serial its message carries, however many presses follow before it is
  // translated.
  std::array<char16_t, 256> typed{};
  std::uint8_t serial = 0;
  Point pointer;
  bool penDown = false;
};

InputState& state() {
  static auto* const instance = new InputState;
  return *instance;
}

std::uint32_t modifiersLocked(const InputState& s) {
  return (s.down[VK_MENU] ? MOD_ALT : 0) | (s.down[VK_CONTROL] ? MOD_CONTROL : 0) |
         (s.down[VK_SHIFT] ? MOD_SHIFT : 0);
}

}  // namespace

void injectKey(std::uint32_t virtualKey, bool down, char16_t character, bool keypad) {
  const std::uint32_t key = virtualKey & 0xFF;
  bool wasDown;
  std::uint32_t modifiers;
  std::uint32_t serial = 0;
  {
    InputState& s = state();
    std::lock_guard lock(s.mutex);
    wasDown = s.down[key];
    s.down[key] = down;
    if (down) {
      // Serial 0 is left to posted key messages (lParam 0), which no press made.
      if (++s.serial == 0) ++s.serial;
      serial = s.serial;
      s.typed[serial] = character;
    }
    modifiers = modifiersLocked(s);
  }
  Message hot;
  if (detail::matchHotKey(key, modifiers, down, hot)) {
    if (down && wasDown) hot.lParam |= static_cast<LParam>(kHotKeyRepeat);
    postMessage(hot.window, hot.message, hot.wParam, hot.lParam);
    return;
  }
  const std::uint32_t flags = 1 | (serial << 16) | (wasDown ? kKeyPreviouslyDown : 0) |
                              (down ? 0 : kKeyReleased) | (keypad ? kKeypadKey : 0);
  detail::postToFocus(down ? WM_KEYDOWN : WM_KEYUP, key,
                      static_cast<LParam>(static_cast<std::int32_t>(flags)));
}

void injectPointer(PointerAction action, Point screenPoint) {
  bool penDown;
  {
    InputState& s = state();
    std::lock_guard lock(s.mutex);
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

char16_t pressCharacter(LParam lParam) {
  const std::uint32_t serial = (static_cast<std::uint32_t>(lParam) >> 16) & 0xFF;
  if (serial == 0) return 0;
  InputState& s = state();
  std::lock_guard lock(s.mutex);
  return s.typed[serial];
}

bool translateMessage(const Message& message) {
  if (message.message != WM_KEYDOWN) return false;
  const char16_t character = pressCharacter(message.lParam);
  return character != 0 && postMessage(message.window, WM_CHAR, character, message.lParam);
}

bool isKeyDown(std::uint32_t virtualKey) {
  InputState& s = state();
  std::lock_guard lock(s.mutex);
  return s.down[virtualKey & 0xFF];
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
