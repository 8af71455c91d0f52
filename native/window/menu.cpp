/*
 * Stores pop-up menus in a handle table and shows one in a modal message loop. The editing
 * functions look an entry up under the table's mutex and change the record in place.
 * trackPopupMenuEx keeps the open levels in a local Tracking: openLevel copies a menu's entries,
 * lays out rows and creates a window, key and pointer move the selection, and activate either
 * opens a further level or records the chosen id, which ends the loop. Each menu window finds its
 * level through the Tracking pointer in its user data, so the windows are destroyed before the
 * function returns.
 */
#include "window/menu.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/gdi_text.h"
#include "window/handle_table.h"
#include "window/input.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::window {

namespace {

struct MenuItem {
  std::uint32_t flags = 0;  // MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
  std::uintptr_t id = 0;
  Hmenu sub = kNoMenu;
  std::u16string text;
};

struct MenuRecord {
  std::vector<MenuItem> items;
};

// The mutex covers the records as well as the table: a pointer from findMenu holds good only while
// it is locked, so the helpers below expect the caller to hold it.
struct Menus {
  std::recursive_mutex mutex;
  detail::HandleTable<MenuRecord> table;
};

Menus& menus() {
  static auto* const instance = new Menus;
  return *instance;
}

MenuRecord* findMenu(Hmenu menu) { return menus().table.find(static_cast<std::uint32_t>(menu)); }

// The menu and index of an entry, by position or (through the sub-menus too) by id.
struct Found {
  MenuRecord* menu = nullptr;
  std::size_t index = 0;
};

// By id the search goes depth first in entry order and the first match wins. With entries 10, a
// sub-menu holding 20, and 30, looking for 20 answers the sub-menu's record and index 0, which is
// why callers change Found::menu and not the menu they were given. A sub-menu's own entry is not
// matched by id and needs MF_BYPOSITION, which does not descend.
Found findItem(Hmenu menu, std::uint32_t item, std::uint32_t flags) {
  MenuRecord* r = findMenu(menu);
  if (r == nullptr) return {};
  if ((flags & MF_BYPOSITION) != 0)
    return item < r->items.size() ? Found{r, item} : Found{};
  for (std::size_t i = 0; i < r->items.size(); ++i) {
    const MenuItem& e = r->items[i];
    if ((e.flags & MF_POPUP) != 0) {
      const Found inner = findItem(e.sub, item, flags);
      if (inner.menu != nullptr) return inner;
    } else if ((e.flags & MF_SEPARATOR) == 0 && e.id == item) {
      return {r, i};
    }
  }
  return {};
}

MenuItem makeItem(std::uint32_t flags, std::uintptr_t idOrSubMenu, std::u16string_view text) {
  MenuItem e;
  e.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  // Disabled and greyed are one state here, so later tests need only look at MF_GRAYED.
  if ((e.flags & MF_DISABLED) != 0) e.flags = (e.flags & ~MF_DISABLED) | MF_GRAYED;
  if ((flags & MF_POPUP) != 0)
    e.sub = static_cast<Hmenu>(static_cast<std::uint32_t>(idOrSubMenu));
  else if ((flags & MF_SEPARATOR) == 0)
    e.id = idOrSubMenu;
  if ((flags & MF_SEPARATOR) == 0) e.text = text;
  return e;
}

void destroyTree(Hmenu menu) {
  MenuRecord* r = findMenu(menu);
  if (r == nullptr) return;
  // The handles are copied out because removing the menu takes its record and entries with it. A
  // handle already dead ends its branch at the null check.
  std::vector<Hmenu> subs;
  for (const MenuItem& e : r->items)
    if ((e.flags & MF_POPUP) != 0) subs.push_back(e.sub);
  menus().table.remove(static_cast<std::uint32_t>(menu));
  for (Hmenu s : subs) destroyTree(s);
}

bool chooseable(const MenuItem& e) { return (e.flags & (MF_SEPARATOR | MF_GRAYED)) == 0; }

}  // namespace

Hmenu createPopupMenu() {
  std::lock_guard lock(menus().mutex);
  return static_cast<Hmenu>(menus().table.add(std::make_unique<MenuRecord>()));
}

bool destroyMenu(Hmenu menu) {
  std::lock_guard lock(menus().mutex);
  if (findMenu(menu) == nullptr) return false;
  destroyTree(menu);
  return true;
}

bool isMenu(Hmenu menu) {
  std::lock_guard lock(menus().mutex);
  return findMenu(menu) != nullptr;
}

bool appendMenu(Hmenu menu, std::uint32_t flags, std::uintptr_t idOrSubMenu,
                std::u16string_view text) {
  std::lock_guard lock(menus().mutex);
  MenuRecord* r = findMenu(menu);
  if (r == nullptr) return false;
  r->items.push_back(makeItem(flags, idOrSubMenu, text));
  return true;
}

bool insertMenu(Hmenu menu, std::uint32_t item, std::uint32_t flags, std::uintptr_t idOrSubMenu,
                std::u16string_view text) {
  std::lock_guard lock(menus().mutex);
  if ((flags & MF_BYPOSITION) != 0) {
    MenuRecord* r = findMenu(menu);
    if (r == nullptr) return false;
    // Position 9 in a menu of three entries becomes 3, the end.
    const std::size_t at = std::min<std::size_t>(item, r->items.size());
    r->items.insert(r->items.begin() + static_cast<std::ptrdiff_t>(at),
                    makeItem(flags, idOrSubMenu, text));
    return true;
  }
  const Found f = findItem(menu, item, flags);
  if (f.menu == nullptr) return false;
  f.menu->items.insert(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index),
                       makeItem(flags, idOrSubMenu, text));
  return true;
}

bool removeMenu(Hmenu menu, std::uint32_t item, std::uint32_t flags) {
  std::lock_guard lock(menus().mutex);
  const Found f = findItem(menu, item, flags);
  if (f.menu == nullptr) return false;
  f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
  return true;
}

bool deleteMenu(Hmenu menu, std::uint32_t item, std::uint32_t flags) {
  std::lock_guard lock(menus().mutex);
  const Found f = findItem(menu, item, flags);
  if (f.menu == nullptr) return false;
  // A copy, since the erase ends the entry's life and its sub-menu handle is still needed.
  const MenuItem e = f.menu->items[f.index];
  f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
  if ((e.flags & MF_POPUP) != 0) destroyTree(e.sub);
  return true;
}

std::int32_t getMenuItemCount(Hmenu menu) {
  std::lock_guard lock(menus().mutex);
  const MenuRecord* r = findMenu(menu);
  return r == nullptr ? -1 : static_cast<std::int32_t>(r->items.size());
}

std::uint32_t getMenuItemID(Hmenu menu, std::int32_t position) {
  std::lock_guard lock(menus().mutex);
  const MenuRecord* r = findMenu(menu);
  if (r == nullptr || position < 0 || static_cast<std::size_t>(position) >= r->items.size())
    return kMenuFailed;
  const MenuItem& e = r->items[static_cast<std::size_t>(position)];
  return (e.flags & MF_POPUP) != 0 ? kMenuFailed : static_cast<std::uint32_t>(e.id);
}

Hmenu getSubMenu(Hmenu menu, std::int32_t position) {
  std::lock_guard lock(menus().mutex);
  const MenuRecord* r = findMenu(menu);
  if (r == nullptr || position < 0 || static_cast<std::size_t>(position) >= r->items.size())
    return kNoMenu;
  return r->items[static_cast<std::size_t>(position)].sub;
}

std::uint32_t getMenuState(Hmenu menu, std::uint32_t item, std::uint32_t flags) {
  std::lock_guard lock(menus().mutex);
  const Found f = findItem(menu, item, flags);
  return f.menu == nullptr ? kMenuFailed : f.menu->items[f.index].flags;
}

std::u16string getMenuString(Hmenu menu, std::uint32_t item, std::uint32_t flags) {
  std::lock_guard lock(menus().mutex);
  const Found f = findItem(menu, item, flags);
  return f.menu == nullptr ? std::u16string() : f.menu->items[f.index].text;
}

std::uint32_t enableMenuItem(Hmenu menu, std::uint32_t item, std::uint32_t flags) {
  std::lock_guard lock(menus().mutex);
  const Found f = findItem(menu, item, flags);
  if (f.menu == nullptr) return kMenuFailed;
  MenuItem& e = f.menu->items[f.index];
  const std::uint32_t before = e.flags & MF_GRAYED;
  e.flags = (flags & (MF_GRAYED | MF_DISABLED)) != 0 ? e.flags | MF_GRAYED : e.flags & ~MF_GRAYED;
  return before;
}

std::uint32_t checkMenuItem(Hmenu menu, std::uint32_t item, std::uint32_t flags) {
  std::lock_guard lock(menus().mutex);
  const Found f = findItem(menu, item, flags);
  if (f.menu == nullptr) return kMenuFailed;
  MenuItem& e = f.menu->items[f.index];
  const std::uint32_t before = e.flags & MF_CHECKED;
  e.flags = (flags & MF_CHECKED) != 0 ? e.flags | MF_CHECKED : e.flags & ~MF_CHECKED;
  return before;
}

// ---------------------------------------------------------------------------------------
// Showing a menu.

namespace {

constexpr const char* kMenuClass = "BrevanicMenu";

// Sizes double above 320 pixels of screen width: a row is 20 high on a 240 wide screen and 40 on a
// 480 wide one. Separators stay at 7.
std::int32_t scale() { return screen().width() > 320 ? 2 : 1; }
std::int32_t rowHeight() { return 20 * scale(); }
std::int32_t separatorHeight() { return 7; }
std::int32_t checkWidth() { return 16 * scale(); }
std::int32_t arrowWidth() { return 14 * scale(); }

// One open menu: its window, a snapshot of its entries and the rows they occupy (client
// coordinates), and the selected row (-1 for none).
struct Level {
  Hmenu menu = kNoMenu;
  Hwnd window = kNoWindow;
  // rows[i] belongs to items[i]. Being a copy, the entries stay as they were if the menu is edited
  // while it is open.
  std::vector<MenuItem> items;
  std::vector<Rect> rows;
  std::int32_t selected = -1;
};

// levels runs from the outermost menu to the innermost, so back() takes the keys. chosen is 0 on a
// cancel, so an entry whose id is 0 reads as one.
struct Tracking {
  std::vector<Level> levels;
  bool done = false;
  std::uint32_t chosen = 0;
};

std::mutex openMutex;
Hwnd openWindow = kNoWindow;

void setOpenWindow(Hwnd w) {
  std::lock_guard lock(openMutex);
  openWindow = w;
}

Level* levelOf(Hwnd window) {
  auto* tracking = reinterpret_cast<Tracking*>(getWindowLong(window, GWL_USERDATA));
  if (tracking == nullptr) return nullptr;
  for (Level& l : tracking->levels)
    if (l.window == window) return &l;
  return nullptr;
}

void paintCheck(Hdc dc, const Rect& row, ColorRef colour) {
  const Hpen pen = createPen(0, 1, colour);
  const Hgdi old = selectObject(dc, pen);
  const std::int32_t x = row.left + checkWidth() / 4;
  const std::int32_t y = row.top + row.height() / 2;
  const std::int32_t s = 2 * scale();
  // Two strokes one pixel apart thicken the tick. At scale 1 the first runs from (x, y - 1) down
  // to (x + 2, y + 1) and up to (x + 6, y - 3).
  for (std::int32_t t = 0; t < 2; ++t) {
    moveToEx(dc, x, y + t - s / 2, nullptr);
    lineTo(dc, x + s, y + t + s / 2);
    lineTo(dc, x + 3 * s, y + t - 3 * s / 2);
  }
  // The old pen goes back first: a GDI object should not be deleted while a device context has it
  // selected.
  selectObject(dc, old);
  deleteObject(pen);
}

void paintArrow(Hdc dc, const Rect& row, ColorRef colour) {
  const Hbrush brush = createSolidBrush(colour);
  const Hgdi oldBrush = selectObject(dc, brush);
  const Hpen pen = createPen(0, 1, colour);
  const Hgdi oldPen = selectObject(dc, pen);
  const std::int32_t h = 3 * scale();
  const std::int32_t x = row.right - arrowWidth() / 2 - h / 2;
  const std::int32_t y = row.top + row.height() / 2;
  const Point points[] = {{x, y - h}, {x + h, y}, {x, y + h}};
  polygon(dc, points, 3);
  selectObject(dc, oldPen);
  deleteObject(pen);
  selectObject(dc, oldBrush);
  deleteObject(brush);
}

void paintMenu(Hwnd window) {
  PaintStruct ps;
  const Hdc dc = beginPaint(window, ps);
  const Level* level = levelOf(window);
  if (level != nullptr) {
    setBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < level->items.size(); ++i) {
      const MenuItem& e = level->items[i];
      const Rect& row = level->rows[i];
      if ((e.flags & MF_SEPARATOR) != 0) {
        const Rect line{row.left + 2, row.top + row.height() / 2, row.right - 2,
                        row.top + row.height() / 2 + 1};
        fillRect(dc, line, getSysColorBrush(COLOR_BTNSHADOW));
        continue;
      }
      const bool selected = static_cast<std::int32_t>(i) == level->selected;
      if (selected) fillRect(dc, row, getSysColorBrush(COLOR_HIGHLIGHT));
      const ColorRef colour = (e.flags & MF_GRAYED) != 0 ? getSysColor(COLOR_GRAYTEXT)
                              : selected                 ? getSysColor(COLOR_HIGHLIGHTTEXT)
                                                         : getSysColor(COLOR_MENUTEXT);
      setTextColor(dc, colour);
      if ((e.flags & MF_CHECKED) != 0) paintCheck(dc, row, colour);
      Rect text{row.left + checkWidth(), row.top, row.right - arrowWidth(), row.bottom};
      drawText(dc, e.text.c_str(), static_cast<std::int32_t>(e.text.size()), text,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if ((e.flags & MF_POPUP) != 0) paintArrow(dc, row, colour);
    }
  }
  endPaint(window, ps);
}

LResult menuProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_NCCREATE) {
    // createParams is the Tracking that openLevel passes. It is stored on this early message so
    // that later ones can find their level through levelOf.
    const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
    setWindowLong(window, GWL_USERDATA, reinterpret_cast<std::intptr_t>(cs->createParams));
  }
  if (message == WM_PAINT) {
    paintMenu(window);
    return 0;
  }
  return defWindowProc(window, message, wParam, lParam);
}

void registerMenuClass() {
  ensureClass(kMenuClass, menuProc, COLOR_MENU);
}

// Snapshots the entries and lays out their rows; answers the client size.
Point layOut(Level& level) {
  {
    // Locked for the copy alone. A dead handle leaves the entries empty, which openLevel takes as
    // nothing to show. The level must be fresh, since rows are appended.
    std::lock_guard lock(menus().mutex);
    const MenuRecord* r = findMenu(level.menu);
    if (r != nullptr) level.items = r->items;
  }
  const Hdc dc = getDC(kNoWindow);
  std::int32_t width = 0;
  for (const MenuItem& e : level.items) {
    Size size{};
    getTextExtentPoint32(dc, e.text.c_str(), static_cast<std::int32_t>(e.text.size()), size);
    width = std::max(width, size.cx);
  }
  releaseDC(kNoWindow, dc);
  // A widest text of 100 at scale 1 gives 100 + 16 + 14 = 130. The cap leaves 2 pixels for the
  // border that openLevel adds.
  width = std::min(width + checkWidth() + arrowWidth(), screen().width() - 2);
  std::int32_t y = 0;
  for (const MenuItem& e : level.items) {
    const std::int32_t h = (e.flags & MF_SEPARATOR) != 0 ? separatorHeight() : rowHeight();
    level.rows.push_back({0, y, width, y + h});
    y += h;
  }
  return {width, y};
}

// Opens `menu` as a new level with its window's corner at (x, y) as `flags` align it.
bool openLevel(Tracking& t, Hmenu menu, std::int32_t x, std::int32_t y, std::uint32_t flags,
               Hwnd owner) {
  Level level;
  level.menu = menu;
  const Point size = layOut(level);
  if (level.items.empty()) return false;
  const std::int32_t w = size.x + 2;
  const std::int32_t h = std::min(size.y + 2, screen().height());
  std::int32_t left = (flags & TPM_RIGHTALIGN) != 0 ? x - w : x;
  std::int32_t top = (flags & TPM_BOTTOMALIGN) != 0 ? y - h : y;
  // Slid back onto the screen: a window 132 wide at x 200 on a 240 wide screen lands at 108. The
  // inner max keeps the upper bound from falling below 0, as std::clamp needs.
  left = std::clamp(left, 0, std::max(0, screen().width() - w));
  top = std::clamp(top, 0, std::max(0, screen().height() - h));
  for (std::size_t i = 0; i < level.items.size(); ++i)
    if (chooseable(level.items[i])) {
      level.selected = static_cast<std::int32_t>(i);
      break;
    }
  t.levels.push_back(std::move(level));
  // WS_EX_NOACTIVATE keeps injectPointer from activating the menu on a tap; a focus change would
  // make trackPopupMenuEx cancel.
  const Hwnd window = createWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuClass, u"",
                                     WS_POPUP | WS_BORDER | WS_VISIBLE, left, top, w, h, owner, 0, &t);
  t.levels.back().window = window;
  setOpenWindow(window);
  return window != kNoWindow;
}

void closeLevel(Tracking& t) {
  destroyWindow(t.levels.back().window);
  t.levels.pop_back();
  setOpenWindow(t.levels.empty() ? kNoWindow : t.levels.back().window);
}

void select(Level& level, std::int32_t index) {
  if (index == level.selected) return;
  level.selected = index;
  // Asks for an erase too, since paintMenu does not itself clear the row that was selected before.
  invalidateRect(level.window, nullptr, true);
}

// Tries each row at most once and wraps: among 4 rows, Down from 3 gives (3 + 1 + 4) % 4 = 0 and
// Up from 0 gives 3. With nothing selected (-1) Down starts at the first row and Up at the last.
// Rows that cannot be chosen are stepped over; if none can, the selection stays.
void move(Level& level, std::int32_t step) {
  const std::int32_t n = static_cast<std::int32_t>(level.items.size());
  std::int32_t i = level.selected;
  for (std::int32_t k = 0; k < n; ++k) {
    i = ((i < 0 ? (step > 0 ? -1 : 0) : i) + step + n) % n;
    if (chooseable(level.items[static_cast<std::size_t>(i)])) {
      select(level, i);
      return;
    }
  }
}

// Opens the selected entry's sub-menu or chooses the selected entry.
void activate(Tracking& t, Hwnd owner) {
  Level& level = t.levels.back();
  if (level.selected < 0) return;
  const MenuItem& e = level.items[static_cast<std::size_t>(level.selected)];
  if (!chooseable(e)) return;
  if ((e.flags & MF_POPUP) != 0) {
    const Rect window = getWindowRect(level.window);
    const Rect row = level.rows[static_cast<std::size_t>(level.selected)];
    std::int32_t x = window.right - 2;
    std::uint32_t align = TPM_LEFTALIGN;
    // Lays the sub-menu out only to learn its width. Its window overlaps this one by 2 pixels, on
    // the right if it fits. On a 240 wide screen, a menu spanning 110 to 240 puts a sub-menu of
    // layout width 100 at x 112, right-aligned, so it spans 10 to 112.
    Level probe;
    probe.menu = e.sub;
    if (x + layOut(probe).x + 2 > screen().width()) {
      x = window.left + 2;
      align = TPM_RIGHTALIGN;
    }
    // Row coordinates start inside the 1 pixel border, hence the + 1. Adding a level may move the
    // vector's elements, so level and e must not be used after this call.
    openLevel(t, e.sub, x, window.top + 1 + row.top, align, owner);
    return;
  }
  t.chosen = static_cast<std::uint32_t>(e.id);
  t.done = true;
}

void cancel(Tracking& t) {
  t.chosen = 0;
  t.done = true;
}

void key(Tracking& t, std::uint32_t vk, Hwnd owner) {
  Level& level = t.levels.back();
  switch (vk) {
    case VK_UP:
      move(level, -1);
      break;
    case VK_DOWN:
      move(level, 1);
      break;
    case VK_RIGHT:
      if (level.selected >= 0 &&
          (level.items[static_cast<std::size_t>(level.selected)].flags & MF_POPUP) != 0)
        activate(t, owner);
      break;
    case VK_RETURN:
    case VK_ACTION:
      activate(t, owner);
      break;
    case VK_LEFT:
      if (t.levels.size() > 1) closeLevel(t);
      break;
    case VK_ESCAPE:
      // Escape backs out one level at a time and cancels at the outermost, where Left does
      // nothing. closeLevel ends the life of level, so nothing may use it afterwards.
      if (t.levels.size() > 1)
        closeLevel(t);
      else
        cancel(t);
      break;
    default:
      break;
  }
}

// The row under a client point of a level's window; -1 for none.
std::int32_t rowAt(const Level& level, Point p) {
  for (std::size_t i = 0; i < level.rows.size(); ++i)
    if (level.rows[i].contains(p)) return static_cast<std::int32_t>(i);
  return -1;
}

void pointer(Tracking& t, const Message& m, Hwnd owner) {
  std::size_t depth = t.levels.size();
  for (std::size_t i = 0; i < t.levels.size(); ++i)
    if (t.levels[i].window == m.window) depth = i;
  // No menu window was hit: a press there cancels, while moves and releases are swallowed.
  if (depth == t.levels.size()) {
    if (m.message == WM_LBUTTONDOWN) cancel(t);
    return;
  }
  while (t.levels.size() > depth + 1 && m.message == WM_LBUTTONDOWN) closeLevel(t);
  // Past this point the level hit is the innermost. A press on an outer menu has closed those
  // opened from it, while a move or release there is ignored and leaves the sub-menu open.
  if (t.levels.size() != depth + 1) return;
  Level& level = t.levels.back();
  const std::int32_t row = rowAt(level, {xFromLParam(m.lParam), yFromLParam(m.lParam)});
  if (row >= 0 && chooseable(level.items[static_cast<std::size_t>(row)])) select(level, row);
  // Acts on the release, and only over the selected row. A greyed row or separator was not
  // selected above, so a release over it does nothing.
  if (m.message == WM_LBUTTONUP && row >= 0 && row == level.selected) activate(t, owner);
}

}  // namespace

std::uint32_t trackPopupMenuEx(Hmenu menu, std::uint32_t flags, std::int32_t x, std::int32_t y,
                               Hwnd owner) {
  registerMenuClass();
  Tracking t;
  if (!openLevel(t, menu, x, y, flags, owner)) {
    while (!t.levels.empty()) closeLevel(t);
    return 0;
  }
  const Hwnd focus = getFocus();
  bool quit = false;
  Message m;
  while (!t.done) {
    if (!getMessage(m)) {
      quit = true;
      cancel(t);
      break;
    }
    switch (m.message) {
      case WM_KEYDOWN:
        key(t, static_cast<std::uint32_t>(m.wParam), owner);
        break;
      // Dropped rather than dispatched: they are addressed to the window with the focus, which
      // must not see keys while the menu is open.
      case WM_KEYUP:
      case WM_CHAR:
        break;
      case WM_HOTKEY:
        cancel(t);
        break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_MOUSEMOVE:
        pointer(t, m, owner);
        break;
      default:
        dispatchMessage(m);
        break;
    }
    // Checked after each handled message because a dispatched one may have moved the focus. cancel
    // also clears an id chosen in the same turn.
    if (getFocus() != focus) cancel(t);
  }
  while (!t.levels.empty()) closeLevel(t);
  // getMessage consumed the quit, so it is posted again with its exit code from wParam for the
  // caller's loop to end.
  if (quit) postQuitMessage(static_cast<std::int32_t>(m.wParam));
  if ((flags & TPM_RETURNCMD) != 0) return t.chosen;
  if (t.chosen != 0 && (flags & TPM_NONOTIFY) == 0)
    postMessage(owner, WM_COMMAND, makeWParam(t.chosen, 0), 0);
  return t.chosen != 0 ? 1 : 0;
}

Hwnd openMenuWindow() {
  std::lock_guard lock(openMutex);
  return openWindow;
}

}  // namespace brevanic::window
