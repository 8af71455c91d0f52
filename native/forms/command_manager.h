// The form window's command manager: the current screen's commands and those of the
// focused item become the two soft keys and a menu on the shell's menu bars, and a chosen
// soft key or menu entry becomes a command event for the class side (form_events.h).
// UI thread only, inside the form window's message handling.
//
// Three bars belong to the form window: the menu bar (resource 128: a left key and a
// "Menu" key with its menu, only the back key handed to the form window), the key bar
// (129: two plain keys; back and both soft keys handed to the form window) and the
// full-screen bar (130: no picture, just the key overrides of the key bar while the screen
// is full). The merged list (screen commands, then item commands) is sorted
// (command_order.h), the List's built-in select command dropped, and laid out: up to two
// commands on the key bar, more on the menu bar (the first on the left key, the rest in the
// menu); in full screen every command goes into the menu and the bars stay hidden until a
// soft key is released.
//
// The application manager's own screens (a command of priority 666666 marks them) get a
// grouped menu from a table of extra entries (manager_menu.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "forms/command_order.h"
#include "forms/manager_menu.h"
#include "shell/resources.h"
#include "window/menu.h"
#include "window/types.h"

namespace brevanic::forms {

// Soft-key button ids, on the menu bar and the key bar alike, and the menu-mode entry.
inline constexpr std::uint32_t kLeftSoftKey = 102;
inline constexpr std::uint32_t kRightSoftKey = 103;
inline constexpr std::uint32_t kMenuModeEntry = 46666;

// The texts the command code shows: the localised ones (the "Menu" key, the two manager
// sub-menus and the menu-mode entry) and the label of the List's select command.
struct CommandTexts {
  std::u16string menu;
  std::u16string firstGroup;
  std::u16string secondGroup;
  std::u16string menuMode;
  std::u16string selectLabel;
};

// The program's menu-mode flag: the check entry of the manager's menu toggles it, the main
// window reads it on activation, the application manager through its natives.
void setMenuMode(bool on);
bool getMenuMode();

class CommandManager {
 public:
  // Creates the three bars for the form window from the program's resources.
  CommandManager(window::Hwnd formWindow, const shell::ResourceSet& resources,
                 CommandTexts texts, const ManagerMenuTable& managerTable);
  ~CommandManager();
  CommandManager(const CommandManager&) = delete;
  CommandManager& operator=(const CommandManager&) = delete;

  // The displayable's commands, as the form window commits them; an identical id list
  // changes nothing.
  void commitScreenCommands(const std::vector<CommandEntry>& list);
  // The focused item (its native id, 0 for none) and its commands.
  void setItemCommands(std::int32_t item, const std::vector<CommandEntry>& list);
  void setFullScreenMenu(bool on);
  // Shows the menu bar (true) or the key bar, hiding the other.
  void selectBar(bool useMenuBar);
  // Shows the bar selected last.
  void showSelectedBar();
  // Hides the menu bar and the key bar.
  void hideBars();
  // A soft key (102, 103) or a menu entry was chosen.
  void onCommand(std::uint32_t id);
  // The command a soft key (102, 103) fires: the first command on the left one, the second
  // of exactly two on the right one (the manager's chosen entry in its menu mode); none
  // when the key carries no command.
  std::optional<std::int32_t> softKeyCommand(std::uint32_t softKey) const;
  // The application manager's context menu at a screen point (manager menu mode only).
  void showManagerPopup(window::Point screenPoint, window::Hwnd owner);
  // The screen's commands as a context menu at a screen point (the manager's menu in its
  // mode); the chosen one is dispatched as if picked from the menu.
  void showCommandPopup(window::Point screenPoint, window::Hwnd owner);

  void setOwnerId(std::int32_t id) { ownerId_ = id; }
  std::int32_t ownerId() const { return ownerId_; }
  std::int32_t focusItem() const { return focusItem_; }
  bool fullScreenMenu() const { return fullScreenMenu_; }
  bool managerMenu() const { return managerMenu_; }
  const std::vector<CommandEntry>& commands() const { return commands_; }
  const std::vector<CommandEntry>& screenCommands() const { return screenCommands_; }

  window::Hwnd menuBar() const { return menuBar_; }
  window::Hwnd keyBar() const { return keyBar_; }
  window::Hwnd fullScreenBar() const { return fullScreenBar_; }
  window::Hmenu menu() const { return menu_; }

 private:
  void rebuild();
  void layOutNormal();
  void layOutFullScreen();
  void setButton(window::Hwnd bar, std::uint32_t id, const std::u16string& text,
                 bool grey = false);
  void dispatch(std::int32_t id);

  window::Hwnd formWindow_;
  CommandTexts texts_;
  const ManagerMenuTable& table_;
  std::vector<CommandEntry> commands_;
  std::vector<CommandEntry> screenCommands_;
  std::vector<CommandEntry> itemCommands_;
  std::int32_t ownerId_ = 0;
  std::int32_t focusItem_ = 0;
  bool menuBarShown_ = false;
  bool fullScreenMenu_ = false;
  bool managerMenu_ = false;
  std::int32_t managerIndex_ = -1;
  window::Hwnd menuBar_ = window::kNoWindow;
  window::Hwnd keyBar_ = window::kNoWindow;
  window::Hwnd fullScreenBar_ = window::kNoWindow;
  window::Hmenu menu_ = window::kNoMenu;
  window::Hmenu firstGroup_ = window::kNoMenu;
  window::Hmenu secondGroup_ = window::kNoMenu;
};

}  // namespace brevanic::forms
