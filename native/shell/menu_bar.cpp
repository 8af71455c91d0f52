/*
 * Builds soft-key bars from menu-bar resources and runs them from one mutex-guarded registry,
 * keyed by window handle, that also remembers the task bar. shCreateMenuBar records a Bar before
 * showing its window, since the WM_SHOWWINDOW handler stamps that record to mark the bar as the
 * latest. Showing, hiding, key overrides and destruction lead to rebindKeys, which hands out the
 * hot keys afresh; taps and soft keys meet in press, which posts a command or opens a menu. State
 * is copied out under the lock and window calls follow its release, because they can re-enter
 * barProc, which takes the same non-recursive mutex.
 */
#include "shell/menu_bar.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_text.h"
#include "window/hot_keys.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/system_metrics.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::shell {

using namespace window;

namespace {

constexpr const char* kBarClass = "BrevanicMenuBar";
// The keys a menu bar holds, and the hot-key ids it holds them under.
constexpr std::array<std::uint32_t, 3> kBarKeys{VK_F1, VK_F2, VK_ESCAPE};
// One id per key, so registering and unregistering agree without a table: VK_F1 (0x70) gives
// 0xBF70. Key codes up to 0xFF keep the ids below 0xC000, where the Win32 range for applications
// ends.
constexpr std::int32_t hotKeyId(std::uint32_t vk) { return 0xBF00 + static_cast<std::int32_t>(vk); }

struct Button {
  std::uint32_t id = 0;
  std::u16string text;
  std::uint8_t state = TBSTATE_ENABLED;
  bool dropDown = false;
  // A sub-menu handle widened to an integer, 0 for none. One set at creation belongs to the bar's
  // loaded menu and dies with it.
  std::uintptr_t data = 0;  // the button's menu
};

struct Bar {
  Hwnd owner = kNoWindow;
  Hmenu loaded = kNoMenu;  // the bar's menu resource, destroyed with the bar
  std::vector<Button> buttons;
  std::map<std::uint32_t, std::uint32_t> overrides;  // key -> SHMBOF_ flags
  // The registry's sequence number at the last showing, 0 before the first; the highest among
  // visible bars wins the keys.
  std::uint64_t shownAt = 0;
  // Index of the button whose menu is open, -1 for none.
  std::int32_t pressed = -1;
};

struct Registry {
  std::mutex mutex;
  std::map<Hwnd, Bar> bars;
  std::uint64_t sequence = 0;
  Hwnd taskBar = kNoWindow;
};

Registry& registry() {
  // Never deleted, so bars that are still alive while the process exits find a valid mutex and
  // map.
  static auto* const instance = new Registry;
  return *instance;
}

// Gives the bar keys to the active bar: the visible one shown last. `changing` is a bar
// whose visibility is about to become `visible`.
void rebindKeys(Hwnd changing = kNoWindow, bool visible = false) {
  struct Entry {
    Hwnd bar;
    Hwnd owner;
    std::map<std::uint32_t, std::uint32_t> overrides;
    std::uint64_t shownAt;
  };
  // A snapshot, so that the hot-key and visibility calls below run without the lock. It does not
  // change after this block, which keeps the `active` pointer into it valid.
  std::vector<Entry> entries;
  {
    std::lock_guard lock(registry().mutex);
    for (const auto& [w, b] : registry().bars) entries.push_back({w, b.owner, b.overrides, b.shownAt});
  }
  const Entry* active = nullptr;
  for (const Entry& e : entries) {
    // Both possible holders let go, as an override may have moved a key between bar and owner.
    // This loop must finish before anything is registered: two bars can share an owner, and a
    // later entry would take away a key just given to it.
    for (std::uint32_t vk : kBarKeys) {
      unregisterHotKey(e.bar, hotKeyId(vk));
      unregisterHotKey(e.owner, hotKeyId(vk));
    }
    const bool shown = e.bar == changing ? visible : isWindowVisible(e.bar);
    // With visible bars stamped 3 and 5, the one stamped 5 gets the keys; if that one is being
    // hidden, the one stamped 3 does.
    if (shown && (active == nullptr || e.shownAt > active->shownAt)) active = &e;
  }
  if (active == nullptr) return;
  for (std::uint32_t vk : kBarKeys) {
    const auto it = active->overrides.find(vk);
    const std::uint32_t flags = it == active->overrides.end() ? 0 : it->second;
    // The owner registers with MOD_KEYUP to hear the release too; the bar needs only the press, so
    // its modifiers are 0.
    if ((flags & SHMBOF_NOTIFY) != 0)
      registerHotKey(active->owner, hotKeyId(vk), MOD_KEYUP, vk);
    else if (vk != VK_ESCAPE)
      registerHotKey(active->bar, hotKeyId(vk), 0, vk);
  }
}

// State 0x04 is usable; 0x14 (enabled but indeterminate) and 0x00 are not. press and paintBar
// share this test, so a button drawn grey is also one that does nothing.
bool usable(const Button& b) {
  return (b.state & TBSTATE_ENABLED) != 0 && (b.state & TBSTATE_INDETERMINATE) == 0;
}

// In client coordinates. Multiplying before dividing gives neighbours the same edge and spreads
// the remainder: three buttons on 320 pixels meet at 106 and 213 and end at 320, without a gap. A
// count of 0 is taken as 1 to avoid dividing by zero.
Rect buttonRect(Hwnd bar, std::size_t index, std::size_t count) {
  const Rect client = getClientRect(bar);
  const std::int32_t n = static_cast<std::int32_t>(std::max<std::size_t>(count, 1));
  const std::int32_t i = static_cast<std::int32_t>(index);
  return {client.width() * i / n, 0, client.width() * (i + 1) / n, client.height()};
}

// The common end of a tap and a soft key. An index past the last button is ignored, so callers
// need not check it: F2 on a bar with one button does nothing.
void press(Hwnd bar, std::size_t index) {
  Button button;
  Hwnd owner;
  std::size_t count;
  {
    std::lock_guard lock(registry().mutex);
    const auto it = registry().bars.find(bar);
    if (it == registry().bars.end() || index >= it->second.buttons.size()) return;
    button = it->second.buttons[index];
    owner = it->second.owner;
    count = it->second.buttons.size();
  }
  if (!usable(button)) return;
  const Hmenu menu{static_cast<std::uint32_t>(button.data)};
  // A drop-down button whose handle names no menu falls back to sending its command.
  if (!button.dropDown || !isMenu(menu)) {
    postMessage(owner, WM_COMMAND, makeWParam(button.id, 0), toParam(bar));
    return;
  }
  // Finds the bar again at each call instead of keeping a reference, because the bar may be
  // destroyed while its menu is open.
  auto setPressed = [&](std::int32_t value) {
    {
      std::lock_guard lock(registry().mutex);
      const auto it = registry().bars.find(bar);
      if (it != registry().bars.end()) it->second.pressed = value;
    }
    invalidateRect(bar, nullptr, true);
  };
  setPressed(static_cast<std::int32_t>(index));
  const Rect r = getWindowRect(bar);
  const Rect b = buttonRect(bar, index, count);
  // The button stays highlighted for the length of this call. The anchor is in screen coordinates,
  // hence the bar's left edge added to the button's right one; the menu's bottom right corner goes
  // there.
  trackPopupMenuEx(menu, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, r.left + b.right, r.top, owner);
  setPressed(-1);
}

void paintBar(Hwnd window) {
  PaintStruct ps;
  const Hdc dc = beginPaint(window, ps);
  std::vector<Button> buttons;
  std::int32_t pressed;
  {
    std::lock_guard lock(registry().mutex);
    const auto it = registry().bars.find(window);
    if (it != registry().bars.end()) {
      buttons = it->second.buttons;
      pressed = it->second.pressed;
    } else {
      pressed = -1;
    }
  }
  const Rect client = getClientRect(window);
  fillRect(dc, {0, 0, client.width(), 1}, getSysColorBrush(COLOR_BTNSHADOW));
  setBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Rect r = buttonRect(window, i, buttons.size());
    const bool down = static_cast<std::int32_t>(i) == pressed;
    // Starts at row 1 to leave the shadow line along the top intact; the divider is drawn
    // afterwards so that the highlight does not cover it.
    if (down) fillRect(dc, {r.left, 1, r.right, r.bottom}, getSysColorBrush(COLOR_HIGHLIGHT));
    if (i > 0) fillRect(dc, {r.left, 4, r.left + 1, r.bottom - 4}, getSysColorBrush(COLOR_BTNSHADOW));
    // Grey comes before the pressed colour, so a button disabled while its menu is open still
    // shows as disabled.
    setTextColor(dc, !usable(buttons[i]) ? getSysColor(COLOR_GRAYTEXT)
                     : down             ? getSysColor(COLOR_HIGHLIGHTTEXT)
                                        : getSysColor(COLOR_BTNTEXT));
    Rect text{r.left + 2, 1, r.right - 2, r.bottom};
    drawText(dc, buttons[i].text.c_str(), static_cast<std::int32_t>(buttons[i].text.size()), text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  endPaint(window, ps);
}

// TB_SETBUTTONINFO and TB_GETBUTTONINFO.
LResult buttonInfo(Hwnd window, bool set, std::uint32_t id, ButtonInfo* info) {
  if (info == nullptr) return -1;
  std::lock_guard lock(registry().mutex);
  const auto it = registry().bars.find(window);
  if (it == registry().bars.end()) return -1;
  std::vector<Button>& buttons = it->second.buttons;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    Button& b = buttons[i];
    if (b.id != id) continue;
    if (set) {
      if ((info->mask & TBIF_TEXT) != 0) b.text = info->text;
      if ((info->mask & TBIF_STATE) != 0) b.state = info->state;
      if ((info->mask & TBIF_LPARAM) != 0) b.data = info->lParam;
    } else {
      if ((info->mask & TBIF_TEXT) != 0) info->text = b.text;
      if ((info->mask & TBIF_STATE) != 0) info->state = b.state;
      if ((info->mask & TBIF_LPARAM) != 0) info->lParam = b.data;
    }
    return static_cast<LResult>(i);
  }
  return -1;
}

LResult barProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_PAINT:
      paintBar(window);
      return 0;
    case WM_SHOWWINDOW:
      // The stamp must be in place before rebindKeys compares the bars, or a bar shown again would
      // compete with its old number. The guard ends with this block, since rebindKeys locks again.
      if (wParam != 0) {
        std::lock_guard lock(registry().mutex);
        const auto it = registry().bars.find(window);
        if (it != registry().bars.end()) it->second.shownAt = ++registry().sequence;
      }
      rebindKeys(window, wParam != 0);
      return 0;
    case WM_LBUTTONUP: {
      std::size_t count;
      {
        std::lock_guard lock(registry().mutex);
        const auto it = registry().bars.find(window);
        if (it == registry().bars.end()) return 0;
        count = it->second.buttons.size();
      }
      const Point p{xFromLParam(lParam), yFromLParam(lParam)};
      // The count may be out of date by now; press checks the index against the current buttons.
      for (std::size_t i = 0; i < count; ++i)
        if (buttonRect(window, i, count).contains(p)) press(window, i);
      return 0;
    }
    case WM_HOTKEY: {
      // The high word carries the key and the low word the modifiers.
      const std::uint32_t vk = hiWord(static_cast<std::uintptr_t>(lParam));
      // A held key's repeats press no button again.
      if ((loWord(static_cast<std::uintptr_t>(lParam)) & (MOD_KEYUP | kHotKeyRepeat)) == 0 && (vk == VK_F1 || vk == VK_F2))
        press(window, vk == VK_F1 ? 0 : 1);
      return 0;
    }
    case TB_SETBUTTONINFO: {
      const LResult index = buttonInfo(window, true, static_cast<std::uint32_t>(wParam),
                                       reinterpret_cast<ButtonInfo*>(lParam));
      if (index >= 0) invalidateRect(window, nullptr, true);
      return index;
    }
    case TB_GETBUTTONINFO:
      return buttonInfo(window, false, static_cast<std::uint32_t>(wParam),
                        reinterpret_cast<ButtonInfo*>(lParam));
    // The button id comes in lParam here, not in wParam as for the button-info messages. The
    // answer is 0 both for an unknown button and for one without a menu.
    case SHCMBM_GETSUBMENU: {
      ButtonInfo info;
      info.mask = TBIF_LPARAM;
      return buttonInfo(window, false, static_cast<std::uint32_t>(lParam), &info) < 0
                 ? 0
                 : static_cast<LResult>(info.lParam);
    }
    case SHCMBM_OVERRIDEKEY: {
      const std::uint32_t mask = loWord(static_cast<std::uintptr_t>(lParam));
      const std::uint32_t value = hiWord(static_cast<std::uintptr_t>(lParam));
      {
        std::lock_guard lock(registry().mutex);
        const auto it = registry().bars.find(window);
        if (it == registry().bars.end()) return 0;
        std::uint32_t& flags = it->second.overrides[static_cast<std::uint32_t>(wParam)];
        // Bits outside the mask survive: flags 0x0001 with mask 0x0002 and value 0x0002 become
        // 0x0003. A key not overridden before starts from 0.
        flags = (flags & ~mask) | (value & mask);
      }
      rebindKeys();
      return 1;
    }
    case WM_DESTROY: {
      Hmenu loaded = kNoMenu;
      {
        std::lock_guard lock(registry().mutex);
        const auto it = registry().bars.find(window);
        if (it != registry().bars.end()) {
          loaded = it->second.loaded;
          registry().bars.erase(it);
        }
      }
      // The record is already erased, so rebindKeys no longer sees this window; its own keys have
      // to be released here.
      for (std::uint32_t vk : kBarKeys) unregisterHotKey(window, hotKeyId(vk));
      destroyMenu(loaded);
      rebindKeys();
      return 0;
    }
    default:
      return defWindowProc(window, message, wParam, lParam);
  }
}

void registerBarClass() {
  ensureClass(kBarClass, barProc, COLOR_BTNFACE);
}

}  // namespace

// The returned window is already shown. The loaded menu belongs to the local Bar until the
// registry takes it over, so a failure in between has to destroy it.
Hwnd shCreateMenuBar(const MenuBarInfo& info) {
  if (info.resources == nullptr || !isWindow(info.parent)) return kNoWindow;
  const auto found = info.resources->menuBars.find(info.resourceId);
  if (found == info.resources->menuBars.end()) return kNoWindow;
  const MenuBarResource& resource = found->second;
  registerBarClass();
  Bar bar;
  bar.owner = info.parent;
  if (resource.menuId != 0) bar.loaded = info.resources->loadMenu(resource.menuId);
  for (const MenuBarButtonResource& r : resource.buttons) {
    Button b;
    b.id = r.id;
    b.text = info.resources->string(r.textId);
    b.dropDown = r.dropDown;
    if (r.menuEntry >= 0) b.data = static_cast<std::uintptr_t>(getSubMenu(bar.loaded, r.menuEntry));
    bar.buttons.push_back(b);
  }
  const std::int32_t height = getSystemMetrics(SM_CYMENU);
  // Created without WS_VISIBLE, because the bar has no record yet and a showing now would leave it
  // unstamped. On a 320-pixel-high screen a bar of height 26 starts at row 294.
  const Hwnd window =
      createWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kBarClass, u"", WS_POPUP, 0,
                     screen().height() - height, screen().width(), height, info.parent, 0);
  if (window == kNoWindow) {
    destroyMenu(bar.loaded);
    return kNoWindow;
  }
  {
    std::lock_guard lock(registry().mutex);
    registry().bars[window] = std::move(bar);
  }
  showWindow(window, SW_SHOWNA);
  return window;
}

void placeMenuBars() {
  std::vector<Hwnd> bars;
  {
    std::lock_guard lock(registry().mutex);
    for (const auto& [window, bar] : registry().bars) bars.push_back(window);
  }
  for (const Hwnd bar : bars) {
    const Rect r = getWindowRect(bar);
    if (r.width() <= 0 || r.height() <= 0) continue;
    // The height is kept; only the top edge and the width follow the screen. SWP_NOZORDER makes
    // the kNoWindow argument irrelevant.
    setWindowPos(bar, kNoWindow, 0, screen().height() - r.height(), screen().width(), r.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

bool shFullScreen(Hwnd, std::uint32_t flags) {
  Hwnd taskBar;
  {
    std::lock_guard lock(registry().mutex);
    taskBar = registry().taskBar;
  }
  if (taskBar == kNoWindow) return true;
  // With both flags given, the bar is hidden and then shown, so it ends up visible.
  if ((flags & SHFS_HIDETASKBAR) != 0) showWindow(taskBar, SW_HIDE);
  if ((flags & SHFS_SHOWTASKBAR) != 0) showWindow(taskBar, SW_SHOWNA);
  return true;
}

void setShellTaskBar(Hwnd taskBar) {
  std::lock_guard lock(registry().mutex);
  registry().taskBar = taskBar;
}

// Sends rather than posts, because the caller needs the answer of the focused window.
LResult shSendBackToFocusWindow(std::uint32_t message, WParam wParam, LParam lParam) {
  const Hwnd focus = getFocus();
  return focus == kNoWindow ? 0 : sendMessage(focus, message, wParam, lParam);
}

}  // namespace brevanic::shell
