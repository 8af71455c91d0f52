/*
 * Merges the screen's commands with the focused item's, sorts them and lays them out on the shell
 * bars and their menu, then turns a pressed key or a picked entry back into an event for the
 * screen or the item. A changed id list or a full-screen switch goes through rebuild(), which
 * empties the menu and fills it again through one of two layouts. The bars are created once and
 * afterwards only shown, hidden or relabelled. The keys and pop-ups work from the merged list,
 * while dispatch() looks an id up in the separate screen list to tell the two receivers apart.
 */
#include "forms/command_manager.h"

#include <atomic>

#include "forms/form_events.h"
#include "shell/menu_bar.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/virtual_keys.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

constexpr std::uint32_t kMenuBarResource = 128;
constexpr std::uint32_t kKeyBarResource = 129;
constexpr std::uint32_t kFullScreenBarResource = 130;

// One flag for the whole program, not one per manager; it is atomic so that threads other than the
// UI thread can read and switch it.
std::atomic<bool> menuMode{false};

// The keys a bar hands to the form window as hot keys instead of handling them.
void overrideKeys(Hwnd bar, std::initializer_list<std::uint32_t> keys) {
  // The low word of the parameter selects the bits to change and the high word holds their new
  // values, so passing the same flags twice turns both on.
  const std::uint32_t flags = shell::SHMBOF_NODEFAULT | shell::SHMBOF_NOTIFY;
  for (std::uint32_t key : keys)
    sendMessage(bar, shell::SHCMBM_OVERRIDEKEY, key, makeLParam(flags, flags));
}

// Removing an entry detaches its sub-menu without destroying it, so the two group menus survive
// and rebuild() can fill them again. The position stays 0 because the remaining entries move up.
void clearMenu(Hmenu menu) {
  while (getMenuItemCount(menu) > 0) removeMenu(menu, 0, MF_BYPOSITION);
}

// All the conditions must hold together: a Screen command of priority 0 whose long label differs
// from its label stays in the list.
bool isSelectCommand(const CommandEntry& c, const std::u16string& selectLabel) {
  return c.type == kCommandScreen && c.priority == 0 && c.label == c.longLabel &&
         c.label == selectLabel;
}

}  // namespace

void setMenuMode(bool on) { menuMode.store(on, std::memory_order_release); }
bool getMenuMode() { return menuMode.load(std::memory_order_acquire); }

CommandManager::CommandManager(Hwnd formWindow, const shell::ResourceSet& resources,
                               CommandTexts texts, const ManagerMenuTable& managerTable)
    : formWindow_(formWindow), texts_(std::move(texts)), table_(managerTable) {
  menuBar_ = shell::shCreateMenuBar({formWindow, kMenuBarResource, &resources});
  keyBar_ = shell::shCreateMenuBar({formWindow, kKeyBarResource, &resources});
  fullScreenBar_ = shell::shCreateMenuBar({formWindow, kFullScreenBarResource, &resources});
  overrideKeys(menuBar_, {VK_ESCAPE});
  overrideKeys(keyBar_, {VK_ESCAPE, VK_F2, VK_F1});
  overrideKeys(fullScreenBar_, {VK_ESCAPE, VK_F2, VK_F1});
  const Hmenu menu{static_cast<std::uint32_t>(sendMessage(menuBar_, shell::SHCMBM_GETSUBMENU, 0, kRightSoftKey))};
  if (menu_ != kNoMenu && menu_ != menu) destroyMenu(menu_);
  menu_ = menu;
  // Drops the first entry the bar's own menu came with, since no rebuild() has run yet to clear
  // it.
  removeMenu(menu_, 0, MF_BYPOSITION);
  // Takes the keys without showing anything.
  setWindowPos(fullScreenBar_, kNoWindow, 0, 0, -1, -1, SWP_NOZORDER | SWP_NOACTIVATE);
  // What an empty command list shows: the key bar with both keys empty.
  showWindow(fullScreenBar_, SW_HIDE);
  selectBar(false);
}

CommandManager::~CommandManager() {
  destroyWindow(menuBar_);
  destroyWindow(keyBar_);
  destroyWindow(fullScreenBar_);
  destroyMenu(firstGroup_);
  destroyMenu(secondGroup_);
}

void CommandManager::commitScreenCommands(const std::vector<CommandEntry>& list) {
  if (sameIds(list, screenCommands_)) return;
  screenCommands_ = list;
  rebuild();
}

void CommandManager::setItemCommands(std::int32_t item, const std::vector<CommandEntry>& list) {
  // Stored before the comparison: two items may carry the same command ids, and a chosen command
  // must still reach the item that has the focus now.
  focusItem_ = item;
  if (sameIds(list, itemCommands_)) return;
  itemCommands_ = list;
  rebuild();
}

void CommandManager::setFullScreenMenu(bool on) {
  fullScreenMenu_ = on;
  // The rebuild comes first because the full-screen layout may show the menu bar again if a bar is
  // still visible; hiding the bars afterwards settles it.
  rebuild();
  if (on)
    hideBars();
  else
    showSelectedBar();
}

void CommandManager::selectBar(bool useMenuBar) {
  menuBarShown_ = useMenuBar;
  // The other bar is hidden before this one appears, and SW_SHOWNA shows it without taking the
  // activation from the form window.
  showWindow(useMenuBar ? keyBar_ : menuBar_, SW_HIDE);
  showWindow(useMenuBar ? menuBar_ : keyBar_, SW_SHOWNA);
}

void CommandManager::showSelectedBar() { selectBar(menuBarShown_); }

// menuBarShown_ is left alone, so showSelectedBar() can bring the same bar back.
void CommandManager::hideBars() {
  showWindow(menuBar_, SW_HIDE);
  showWindow(keyBar_, SW_HIDE);
}

void CommandManager::setButton(Hwnd bar, std::uint32_t id, const std::u16string& text, bool grey) {
  shell::ButtonInfo info;
  info.mask = shell::TBIF_TEXT | shell::TBIF_STATE;
  info.text = text;
  info.state = shell::TBSTATE_ENABLED | (grey ? shell::TBSTATE_INDETERMINATE : 0);
  // The structure lives on the stack; that works because sendMessage returns only after the bar
  // has handled it.
  sendMessage(bar, shell::TB_SETBUTTONINFO, id, reinterpret_cast<LParam>(&info));
}

void CommandManager::rebuild() {
  clearMenu(menu_);
  commands_ = screenCommands_;
  commands_.insert(commands_.end(), itemCommands_.begin(), itemCommands_.end());
  sortCommands(commands_);

  managerMenu_ = false;
  managerIndex_ = -1;
  // If several entries look like the select command, the last one in sorted order is remembered,
  // and only that one is dropped.
  std::ptrdiff_t select = -1;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    if (commands_[i].priority == kManagerMenuPriority) managerMenu_ = true;
    if (isSelectCommand(commands_[i], texts_.selectLabel)) select = static_cast<std::ptrdiff_t>(i);
  }
  if (select >= 0) commands_.erase(commands_.begin() + select);

  if (managerMenu_) {
    const std::int32_t a = table_.groupA();
    const std::int32_t b = table_.groupB();
    // Searched only after the erase, since managerIndex_ must index the final list: with the
    // select command at 1, a match at 3 has moved to 2.
    for (std::size_t i = 0; i < commands_.size(); ++i)
      if (table_.matches(commands_[i], a + b)) {
        managerIndex_ = static_cast<std::int32_t>(i);
        break;
      }
    // The group menus are created on the first manager screen and reused from then on.
    for (Hmenu* group : {&firstGroup_, &secondGroup_}) {
      if (isMenu(*group))
        clearMenu(*group);
      else
        *group = createPopupMenu();
    }
    // Each table entry first goes in greyed, with its table index as the menu id. layOutNormal()
    // later swaps it for the matching command; entries without one stay visible but cannot be
    // chosen.
    auto appendExtra = [&](Hmenu menu, std::int32_t index) {
      const ExtraMenuEntry& e = table_.entry(index);
      appendMenu(menu, MF_STRING | MF_GRAYED, static_cast<std::uintptr_t>(index), e.label);
      if (e.separator) appendMenu(menu, MF_SEPARATOR, 0, u"");
    };
    for (std::int32_t i = 0; i < a; ++i) appendExtra(firstGroup_, i);
    for (std::int32_t i = a; i < a + b; ++i) appendExtra(secondGroup_, i);
    appendMenu(menu_, MF_POPUP, static_cast<std::uintptr_t>(firstGroup_), texts_.firstGroup);
    appendMenu(menu_, MF_SEPARATOR, 0, u"");
    appendMenu(menu_, MF_POPUP, static_cast<std::uintptr_t>(secondGroup_), texts_.secondGroup);
    // Entries of kind 3 get no placeholder here, and layOutNormal() skips their commands too.
    for (std::int32_t i = a + b; i < table_.count(); ++i)
      if (table_.entry(i).kind != 3) appendExtra(menu_, i);
  }

  if (fullScreenMenu_)
    layOutFullScreen();
  else
    layOutNormal();
}

void CommandManager::layOutNormal() {
  // Two commands or fewer take the key bar even on a manager screen, so the grouped layout below
  // starts at three.
  const SoftKeyPlan plan = planSoftKeys(commands_, false, texts_.menu);
  if (plan.bar == SoftKeyPlan::Bar::keys) {
    setButton(keyBar_, kLeftSoftKey, plan.left);
    setButton(keyBar_, kRightSoftKey, plan.right);
    selectBar(false);
    showWindow(fullScreenBar_, SW_HIDE);
    return;
  }
  if (!managerMenu_) {
    setButton(menuBar_, kLeftSoftKey, plan.left);
    for (const SoftKeyPlan::MenuEntry& e : plan.menu)
      appendMenu(menu_, MF_STRING, static_cast<std::uintptr_t>(e.id), e.label);
  } else {
    const std::int32_t a = table_.groupA();
    const std::int32_t b = table_.groupB();
    // The table entry right after both groups labels the left key, greyed when no command matches
    // it; softKeyCommand() fires the command at managerIndex_.
    setButton(menuBar_, kLeftSoftKey, table_.entry(a + b).label, managerIndex_ == -1);
    bool firstGroupUsed = false;
    for (const CommandEntry& c : commands_) {
      const std::int32_t i = table_.match(c);
      if (i < 0) {
        appendMenu(menu_, MF_STRING, static_cast<std::uintptr_t>(c.id), c.label);
        continue;
      }
      const ExtraMenuEntry& e = table_.entry(i);
      if (e.kind == 3) continue;
      const Hmenu target = e.kind == 1 ? firstGroup_ : e.kind == 2 ? secondGroup_ : menu_;
      const std::int32_t placeholder = getMenuItemCount(target);
      // Looks for the placeholder by its table index. The state check matters because separators
      // were added with id 0, which is also the index of the first table entry.
      for (std::int32_t p = 0; p < placeholder; ++p)
        if (getMenuItemID(target, p) == static_cast<std::uint32_t>(i) &&
            (getMenuState(target, static_cast<std::uint32_t>(p), MF_BYPOSITION) & (MF_POPUP | MF_SEPARATOR)) == 0) {
          removeMenu(target, static_cast<std::uint32_t>(p), MF_BYPOSITION);
          break;
        }
      std::int32_t position;
      if (e.kind == 1) {
        // Separators take up menu positions but have no table index of their own. With one after
        // entry 1, entry 3 has one separator before it and goes to position 3 + 1 = 4.
        std::int32_t separators = 0;
        for (std::int32_t k = 0; k < i; ++k) separators += table_.entry(k).separator ? 1 : 0;
        position = i + separators;
        firstGroupUsed = true;
      } else if (e.kind == 2) {
        position = i - a;
      } else if (i + 1 == table_.count()) {
        // The menu-mode entry is added only along with a command for the table's last entry, and
        // goes in first, so the command's position already counts it. With a + b = 8 and i = 11,
        // the check entry goes to 4 and the command to 7.
        const std::int32_t check = (i - b - a) + 1;
        insertMenu(menu_, static_cast<std::uint32_t>(check),
                   MF_BYPOSITION | MF_STRING | (getMenuMode() ? MF_CHECKED : 0), kMenuModeEntry,
                   texts_.menuMode);
        position = check + 3;
      } else {
        // The two group sub-menus and the separator between them fill positions 0 to 2. With a + b
        // = 8, entry 9 therefore goes to position 3, right behind them.
        position = (i - b - a) + 2;
      }
      insertMenu(target, static_cast<std::uint32_t>(std::max(position, 0)), MF_BYPOSITION | MF_STRING,
                 static_cast<std::uintptr_t>(c.id), c.label);
    }
    // Position 0 is the first group's sub-menu; it is greyed when no command landed in it. The
    // next rebuild() appends it afresh, so the grey state does not carry over.
    if (!firstGroupUsed) enableMenuItem(menu_, 0, MF_BYPOSITION | MF_GRAYED);
  }
  setButton(menuBar_, kRightSoftKey, texts_.menu);
  selectBar(true);
  showWindow(fullScreenBar_, SW_HIDE);
}

void CommandManager::layOutFullScreen() {
  const SoftKeyPlan plan = planSoftKeys(commands_, true, texts_.menu);
  for (const SoftKeyPlan::MenuEntry& e : plan.menu)
    appendMenu(menu_, MF_STRING, static_cast<std::uintptr_t>(e.id), e.label);
  // Full screen shows no bar (setFullScreenMenu hides them): commands changed meanwhile
  // select the menu bar without showing it, or it would take the canvas's soft keys.
  if (plan.showMenuBar) {
    if (isWindowVisible(menuBar_) || isWindowVisible(keyBar_))
      selectBar(true);
    else
      menuBarShown_ = true;
  }
  setButton(menuBar_, kRightSoftKey, plan.right);
  setButton(menuBar_, kLeftSoftKey, plan.left);
  showWindow(fullScreenBar_, SW_SHOWNA);
}

// The right key fires only with exactly two commands; with more it stands for the menu, so it
// yields nothing here.
std::optional<std::int32_t> CommandManager::softKeyCommand(std::uint32_t softKey) const {
  if (softKey == kLeftSoftKey && !commands_.empty())
    return managerMenu_ && managerIndex_ != -1 ? commands_[static_cast<std::size_t>(managerIndex_)].id
                                               : commands_[0].id;
  if (softKey == kRightSoftKey && commands_.size() == 2) return commands_[1].id;
  return std::nullopt;
}

void CommandManager::onCommand(std::uint32_t id) {
  std::int32_t command = static_cast<std::int32_t>(id);
  if (id == kLeftSoftKey || id == kRightSoftKey) {
    const std::optional<std::int32_t> fired = softKeyCommand(id);
    if (!fired) return;
    command = *fired;
  } else if (id == kMenuModeEntry) {
    // The entry is no command: it only switches the menu mode.
    setMenuMode(!getMenuMode());
    checkMenuItem(menu_, kMenuModeEntry, MF_BYCOMMAND | (getMenuMode() ? MF_CHECKED : MF_UNCHECKED));
    return;
  }
  dispatch(command);
}

// Screen commands are checked first, so an id found in both lists goes to the screen. Any other id
// goes to the focused item, or is dropped when there is none.
void CommandManager::dispatch(std::int32_t id) {
  for (const CommandEntry& c : screenCommands_)
    if (c.id == id) {
      NativeUI_postCommandEvent(ownerId_, id);
      return;
    }
  if (focusItem_ != 0) NativeUI_postItemCommandEvent(focusItem_, id);
}

void CommandManager::showManagerPopup(Point screenPoint, Hwnd owner) {
  if (!managerMenu_) return;
  const Hmenu popup = createPopupMenu();
  // Lists just the first group, in table order, each entry replaced by the first command that
  // matches it or else greyed.
  for (std::int32_t i = 0; i < table_.groupA(); ++i) {
    const CommandEntry* found = nullptr;
    for (const CommandEntry& c : commands_)
      if (table_.matches(c, i)) {
        found = &c;
        break;
      }
    if (found != nullptr)
      appendMenu(popup, MF_STRING, static_cast<std::uintptr_t>(found->id), found->label);
    else
      appendMenu(popup, MF_STRING | MF_GRAYED, static_cast<std::uintptr_t>(i), table_.entry(i).label);
    if (table_.entry(i).separator) appendMenu(popup, MF_SEPARATOR, 0, u"");
  }
  // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message; 0
  // means that nothing was picked.
  const std::uint32_t chosen =
      trackPopupMenuEx(popup, TPM_RETURNCMD | TPM_NONOTIFY, screenPoint.x, screenPoint.y, owner);
  for (const CommandEntry& c : screenCommands_)
    if (chosen != 0 && c.id == static_cast<std::int32_t>(chosen)) {
      dispatch(c.id);
      break;
    }
  destroyMenu(popup);
}

void CommandManager::showCommandPopup(Point screenPoint, Hwnd owner) {
  if (managerMenu_) {
    showManagerPopup(screenPoint, owner);
    return;
  }
  if (commands_.empty()) return;
  const Hmenu popup = createPopupMenu();
  for (const CommandEntry& c : commands_)
    appendMenu(popup, MF_STRING, static_cast<std::uintptr_t>(c.id), c.label);
  const std::uint32_t chosen =
      trackPopupMenuEx(popup, TPM_RETURNCMD | TPM_NONOTIFY, screenPoint.x, screenPoint.y, owner);
  // The id is already a plain number here, so the menu can go before the event is posted.
  destroyMenu(popup);
  if (chosen != 0) dispatch(static_cast<std::int32_t>(chosen));
}

}  // namespace brevanic::forms
