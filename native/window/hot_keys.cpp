/*
 * Keeps a process-wide list of key and modifier pairs, each owned by one window and id, and turns
 * matching key events into WM_HOTKEY messages. Registration fills the list, injectKey in input.cpp
 * asks matchHotKey before it gives a key to the focus, and unregistering or forgetWindowHotKeys
 * takes a window's entries out. One mutex guards the list throughout.
 */
#include "window/hot_keys.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "window/message_numbers.h"
#include "window/window_tree.h"

namespace brevanic::window {

namespace {

struct HotKey {
  Hwnd window;
  std::int32_t id;
  std::uint32_t modifiers;  // without MOD_KEYUP
  std::uint32_t virtualKey;
  bool wantsRelease;
};

std::mutex hotKeyMutex;
std::vector<HotKey>& hotKeys() {
  static auto* const instance = new std::vector<HotKey>;
  return *instance;
}

}  // namespace

bool registerHotKey(Hwnd window, std::int32_t id, std::uint32_t modifiers,
                    std::uint32_t virtualKey) {
  if (!isWindow(window)) return false;
  const std::uint32_t plain = modifiers & ~MOD_KEYUP;
  std::lock_guard lock(hotKeyMutex);
  for (const HotKey& k : hotKeys())
    if (k.virtualKey == virtualKey && k.modifiers == plain && !(k.window == window && k.id == id))
      return false;
  // Done after the conflict check, so a refused registration leaves the window's earlier hot key
  // in force.
  std::erase_if(hotKeys(), [&](const HotKey& k) { return k.window == window && k.id == id; });
  hotKeys().push_back({window, id, plain, virtualKey, (modifiers & MOD_KEYUP) != 0});
  return true;
}

bool unregisterHotKey(Hwnd window, std::int32_t id) {
  std::lock_guard lock(hotKeyMutex);
  return std::erase_if(hotKeys(),
                       [&](const HotKey& k) { return k.window == window && k.id == id; }) > 0;
}

namespace detail {

void forgetWindowHotKeys(Hwnd window) {
  std::lock_guard lock(hotKeyMutex);
  std::erase_if(hotKeys(), [&](const HotKey& k) { return k.window == window; });
}

// The WM_HOTKEY a key event makes, if a hot key takes it.
bool matchHotKey(std::uint32_t virtualKey, std::uint32_t modifiers, bool down, Message& out) {
  std::lock_guard lock(hotKeyMutex);
  for (const HotKey& k : hotKeys()) {
    if (k.virtualKey != virtualKey || k.modifiers != modifiers) continue;
    // Registration lets one entry hold a pair, so the first match settles it; a release its owner
    // did not ask for goes on to the focus window.
    if (!down && !k.wantsRelease) return false;
    out.window = k.window;
    out.message = WM_HOTKEY;
    out.wParam = static_cast<WParam>(k.id);
    out.lParam = makeLParam(modifiers | (down ? 0 : MOD_KEYUP), virtualKey);
    return true;
  }
  return false;
}

}  // namespace detail

}  // namespace brevanic::window
