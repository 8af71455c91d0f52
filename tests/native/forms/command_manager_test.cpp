// The command manager on the shell's bars: a table of command sets and the bar, keys and
// menu they show; soft keys and menu entries posting command and item-command events;
// item commands joining and leaving; the List's select command hidden; a repeated commit
// changing nothing; full screen; the manager's grouped menu and the menu-mode entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_reading.h"
#include "forms/command_manager.h"
#include "forms/form_events.h"
#include "forms/form_resources.h"
#include "shell/menu_bar.h"
#include "window/default_window_proc.h"
#include "window/menu.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"
#include "command_entries.h"

namespace brevanic::forms {
namespace {

using namespace window;
using testing::takeEvents;

using testing::command;

// What the bars show: "menu" or "keys" for the visible bar, its two button texts, and the
// entries of the menu ("-" a separator, "[x]" a grey entry, "*x" a checked one, "x>" a
// sub-menu followed by its entries in braces).
std::string describeMenu(Hmenu menu) {
  std::string out;
  for (std::int32_t i = 0; i < getMenuItemCount(menu); ++i) {
    const std::uint32_t state = getMenuState(menu, static_cast<std::uint32_t>(i), MF_BYPOSITION);
    const std::u16string text = getMenuString(menu, static_cast<std::uint32_t>(i), MF_BYPOSITION);
    std::string t(text.begin(), text.end());
    if (!out.empty()) out += " ";
    if ((state & MF_SEPARATOR) != 0)
      out += "-";
    else if ((state & MF_POPUP) != 0)
      out += t + ">{" + describeMenu(getSubMenu(menu, i)) + "}";
    else
      out += ((state & MF_CHECKED) != 0 ? "*" : "") +
             ((state & MF_GRAYED) != 0 ? "[" + t + "]" : t);
  }
  return out;
}

std::string buttonText(Hwnd bar, std::uint32_t id) {
  shell::ButtonInfo info;
  info.mask = shell::TBIF_TEXT | shell::TBIF_STATE;
  sendMessage(bar, shell::TB_GETBUTTONINFO, id, reinterpret_cast<LParam>(&info));
  const std::string t(info.text.begin(), info.text.end());
  return (info.state & shell::TBSTATE_INDETERMINATE) != 0 ? "[" + t + "]" : t;
}

class CommandManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowClass c;
    c.name = "TestFormOwner";
    c.proc = defWindowProc;
    registerClass(c);
    form_ = createWindowEx(0, "TestFormOwner", u"", WS_VISIBLE, 0, 26, 240, 268, kNoWindow, 0);
    manager_ = std::make_unique<CommandManager>(
        form_, formResources(),
        CommandTexts{u"Menu", u"Open", u"Manage", u"Menu mode", u"Select"}, table_);
    manager_->setOwnerId(7);
    NativeUIPeer_createEventQueue();
    NativeUIPeer_enableNativeEvents(0);
    takeEvents();
  }
  void TearDown() override {
    NativeUIPeer_disableNativeEvents();
    NativeUIPeer_destroyEventQueue();
    manager_.reset();
    destroyWindow(form_);
    Message m;
    while (peekMessage(m, true)) dispatchMessage(m);
  }
  std::string shown() {
    const bool menu = isWindowVisible(manager_->menuBar());
    const bool keys = isWindowVisible(manager_->keyBar());
    const Hwnd bar = keys && !menu ? manager_->keyBar() : manager_->menuBar();
    std::string out = menu && keys ? "both" : menu ? "menu" : keys ? "keys" : "none";
    out += " " + buttonText(bar, kLeftSoftKey) + "|" + buttonText(bar, kRightSoftKey);
    const std::string entries = describeMenu(manager_->menu());
    return entries.empty() ? out : out + " : " + entries;
  }

  ManagerMenuTable table_;
  Hwnd form_ = kNoWindow;
  std::unique_ptr<CommandManager> manager_;
};

TEST_F(CommandManagerTest, CommandSetsAndWhatTheBarsShow) {
  struct Case {
    std::vector<CommandEntry> commands;
    std::string shown;
  };
  const Case cases[] = {
      {{}, "keys  | "},  // as made: the resource's blank texts
      {{command(u"Exit", kCommandExit, 1, 113)}, "keys Exit|"},
      {{command(u"Exit", kCommandExit, 1, 113), command(u"Go", kCommandScreen, 1, 114)}, "keys Go|Exit"},
      {{command(u"Exit", kCommandExit, 1, 113), command(u"Ok", kCommandOk, 2, 114), command(u"Back", kCommandBack, 1, 115)},
       "menu Ok|Menu : Back Exit"},
      // The List's select command never shows.
      {{command(u"Select", kCommandScreen, 0, 116), command(u"Exit", kCommandExit, 1, 113)}, "keys Exit|"},
      {{}, "keys |"},
  };
  for (const Case& c : cases) {
    manager_->commitScreenCommands(c.commands);
    EXPECT_EQ(shown(), c.shown);
  }
  EXPECT_FALSE(isWindowVisible(manager_->fullScreenBar()));
}

TEST_F(CommandManagerTest, SoftKeysAndMenuEntriesPostCommands) {
  manager_->onCommand(kLeftSoftKey);  // no commands: nothing
  manager_->commitScreenCommands({command(u"Exit", kCommandExit, 1, 113), command(u"Go", kCommandScreen, 1, 114)});
  manager_->onCommand(kRightSoftKey);
  manager_->onCommand(kLeftSoftKey);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 1 7 113", "0: 1 7 114"}));
  manager_->commitScreenCommands({command(u"Exit", kCommandExit, 1, 113), command(u"Go", kCommandScreen, 1, 114),
                                  command(u"Help", kCommandHelp, 1, 115)});
  manager_->onCommand(kRightSoftKey);  // the right key opens the menu by itself: nothing
  manager_->onCommand(115);            // chosen from the menu
  manager_->onCommand(999);            // neither a screen command nor a focused item: nothing
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 1 7 115"}));
}

TEST_F(CommandManagerTest, ItemCommandsJoinWhileTheItemHasTheFocus) {
  manager_->commitScreenCommands({command(u"Exit", kCommandExit, 1, 113)});
  EXPECT_EQ(shown(), "keys Exit|");
  manager_->setItemCommands(0x1234, {command(u"Call", kCommandItem, 1, 114)});
  EXPECT_EQ(shown(), "keys Call|Exit");
  manager_->onCommand(kLeftSoftKey);
  manager_->onCommand(kRightSoftKey);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 2 4660 114", "0: 1 7 113"}));
  manager_->setItemCommands(0, {});
  EXPECT_EQ(shown(), "keys Exit|");
}

TEST_F(CommandManagerTest, TheSameIdsTwiceRebuildOnce) {
  const std::vector<CommandEntry> list{command(u"A", kCommandScreen, 1, 113), command(u"B", kCommandScreen, 2, 114),
                                       command(u"C", kCommandScreen, 3, 115)};
  manager_->commitScreenCommands(list);
  appendMenu(manager_->menu(), MF_STRING, 1, u"marker");
  manager_->commitScreenCommands(list);  // same ids: the menu keeps the marker
  EXPECT_EQ(shown(), "menu A|Menu : B C marker");
  std::vector<CommandEntry> relabelled = list;
  relabelled[1].label = u"Changed";  // same ids again, other labels: still nothing
  manager_->commitScreenCommands(relabelled);
  EXPECT_EQ(shown(), "menu A|Menu : B C marker");
  manager_->commitScreenCommands({list[0], list[2], list[1]});
  EXPECT_EQ(shown(), "menu A|Menu : B C");
}

TEST_F(CommandManagerTest, FullScreenHidesTheBarsUntilAsked) {
  manager_->commitScreenCommands({command(u"Exit", kCommandExit, 1, 113), command(u"Go", kCommandScreen, 1, 114)});
  manager_->setFullScreenMenu(true);
  EXPECT_EQ(shown(), "none |Menu : Go Exit");
  EXPECT_TRUE(isWindowVisible(manager_->fullScreenBar()));
  EXPECT_TRUE(getWindowRect(manager_->fullScreenBar()).empty());
  // Commands changed in full screen show no bar.
  manager_->commitScreenCommands({command(u"Exit", kCommandExit, 1, 113), command(u"Go", kCommandScreen, 1, 114),
                                  command(u"Stop", kCommandStop, 1, 115)});
  EXPECT_EQ(shown(), "none |Menu : Go Stop Exit");
  manager_->showSelectedBar();
  EXPECT_EQ(shown(), "menu |Menu : Go Stop Exit");
  manager_->hideBars();
  manager_->setFullScreenMenu(false);
  EXPECT_EQ(shown(), "menu Go|Menu : Stop Exit");
  EXPECT_FALSE(isWindowVisible(manager_->fullScreenBar()));
  // Full screen with no commands leaves the menu bar unselected.
  manager_->commitScreenCommands({});
  manager_->setFullScreenMenu(true);
  manager_->showSelectedBar();
  EXPECT_EQ(shown(), "keys |");
}

TEST_F(CommandManagerTest, TheManagersGroupedMenu) {
  // Two entries in the first group, one in the second, then the left key's entry, one
  // more for the menu and one never shown.
  table_.setCount(6, 2, 1);
  const ExtraMenuEntry entries[] = {{u"Run", 10, 1, false},     {u"Info", 11, 1, true},  {u"Rename", 12, 2, false},
                                    {u"Launch", 13, 0, false}, {u"Remove", 14, 0, false}, {u"Hidden", 15, 3, false}};
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_TRUE(table_.setEntry(i, entries[i]));
  EXPECT_FALSE(table_.setEntry(6, entries[0]));   // outside the count
  EXPECT_FALSE(table_.setEntry(0, entries[0]));   // entry 0 with its own label again
  manager_->commitScreenCommands({command(u"Run", kCommandScreen, 10, 113), command(u"Launch", kCommandScreen, 13, 114),
                                  command(u"Manager", kCommandScreen, kManagerMenuPriority, 115),
                                  command(u"Hidden", kCommandScreen, 15, 116)});
  ASSERT_TRUE(manager_->managerMenu());
  EXPECT_EQ(shown(),
            "menu Launch|Menu : Open>{Run [Info] -} - Launch Manage>{[Rename]} [Remove] Manager");
  manager_->onCommand(kLeftSoftKey);  // the command of the left key's entry
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 1 7 114"}));
}

TEST_F(CommandManagerTest, TheMenuModeEntryOnlySwitchesTheMode) {
  setMenuMode(false);
  appendMenu(manager_->menu(), MF_STRING, kMenuModeEntry, u"Menu mode");
  manager_->onCommand(kMenuModeEntry);
  EXPECT_TRUE(getMenuMode());
  EXPECT_EQ(getMenuState(manager_->menu(), kMenuModeEntry, MF_BYCOMMAND), MF_CHECKED);
  manager_->setItemCommands(0x1234, {});
  manager_->onCommand(kMenuModeEntry);
  EXPECT_FALSE(getMenuMode());
  EXPECT_TRUE(takeEvents().empty());
}

}  // namespace
}  // namespace brevanic::forms
