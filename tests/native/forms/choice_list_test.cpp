// Lists, choice groups and the pop-up choice list on a real form window: the elements and
// the selection rules, the keys and the pen, the events they post, scrolling, traversal
// between items and how they look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "../window/golden_screen.h"
#include "command_entries.h"
#include "form_window_fixture.h"
#include "forms/choice_group.h"
#include "forms/choice_list.h"
#include "forms/command_manager.h"
#include "forms/form_resources.h"
#include "forms/item_manager.h"
#include "forms/native_list.h"
#include "forms/peer_natives.h"
#include "forms/popup_choice.h"
#include "forms/string_item.h"
#include "graphics/image_surface.h"
#include "platform/clock.h"
#include "window/menu.h"
#include "window/virtual_keys.h"

namespace brevanic::forms {
namespace {

using namespace window;
using testing::command;
using testing::FormWindowTest;
using testing::takeEvents;
using testing::waitEvents;

std::vector<ChoiceElementArgs> elements(std::vector<std::u16string> texts,
                                        std::vector<bool> selected = {}) {
  std::vector<ChoiceElementArgs> out;
  for (std::size_t i = 0; i < texts.size(); ++i)
    out.push_back({texts[i], {}, i < selected.size() && selected[i]});
  return out;
}

class ChoiceTest : public FormWindowTest {
 protected:
  // Shows a List screen with a select command of id 113 among its commands; answers its id.
  // Another program to the front and the form window back, as the foreground key does:
  // the deactivation takes the focus away from the form.
  void awayAndBack() {
    onUi([] { setForegroundWindow(kNoWindow); });
    onUi([&] { setForegroundWindow(form_); });
    settle();
  }
  std::int32_t showList(std::int32_t type, std::vector<ChoiceElementArgs> rows,
                        std::int32_t selectCommand = 113) {
    ScreenDescription screen;
    screen.kind = kListScreen;
    screen.title = {u"List", true};
    screen.commands = {command(selectCommandLabel(), kCommandScreen, 0, 113),
                       command(u"Exit", kCommandExit, 1, 114)};
    screen.list.type = type;
    screen.list.elements = std::move(rows);
    screen.list.selectCommand = selectCommand;
    screen.list.layout = kLayoutFill;
    NativeUIPeer_resetScreen();
    const std::int32_t id = NativeUIPeer_showScreen(screen);
    takeEvents();
    return id;
  }
  std::int32_t choiceGroup(std::int32_t type, std::vector<ChoiceElementArgs> rows,
                           std::u16string label = u"") {
    CreateItemArgs args;
    args.type = type;
    args.elements = std::move(rows);
    args.label = std::move(label);
    args.hasLabel = !args.label.empty();
    return form_createItem(kCreateChoiceGroup, args);
  }
  // Sends a key press (and Enter's character) to the window on the UI thread.
  void key(Hwnd window, std::uint32_t vk) {
    sendMessage(window, WM_KEYDOWN, vk, 0);
    if (vk == VK_RETURN) sendMessage(window, WM_CHAR, 13, 0);
  }
  // The pen pressed and lifted (posted: a list follows the pen until it is lifted).
  void tap(Hwnd window, std::int32_t x, std::int32_t y) {
    postMessage(window, WM_LBUTTONDOWN, 0, makeLParam(x, y));
    postMessage(window, WM_LBUTTONUP, 0, makeLParam(x, y));
  }
  // Events until one starts with `last`.
  std::vector<std::string> eventsUntil(const std::string& last) {
    std::vector<std::string> out;
    for (int i = 0; i < 5000 && (out.empty() || out.back().rfind(last, 0) != 0); ++i) {
      for (std::string& e : takeEvents()) out.push_back(std::move(e));
      if (out.empty() || out.back().rfind(last, 0) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return out;
  }
  std::vector<bool> flags(const ChoiceListBase* list) {
    std::vector<bool> out;
    onUi([&] {
      for (const ChoiceElement& e : list->elements()) out.push_back(e.selected);
    });
    return out;
  }
  Hwnd focus() {
    Hwnd f = kNoWindow;
    onUi([&] { f = getFocus(); });
    return f;
  }
  // The pop-up list once it has the focus (a modal loop on the UI thread); kNoWindow when
  // none came.
  Hwnd waitForPopup() {
    Hwnd popup = kNoWindow;
    for (int i = 0; i < 2000 && popup == kNoWindow; ++i) {
      onUi([&] {
        const Hwnd f = getFocus();
        if (f != kNoWindow && getClassName(getParent(f)) == kPopupChoiceClass) popup = f;
      });
      if (popup == kNoWindow) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return popup;
  }
  // Events other than the form window's activation, deactivation and focus reports.
  std::vector<std::string> choiceEvents() {
    std::vector<std::string> out;
    for (std::string& e : takeEvents())
      if (e.rfind("0: 22 ", 0) != 0 && e.rfind("0: 23 ", 0) != 0 && e.rfind("0: 4 ", 0) != 0)
        out.push_back(e);
    return out;
  }
};

TEST(IconSize, TheManagersIconSizeStaysWithin16And48) {
  EXPECT_EQ(iconSizeFor(nullptr), 24);
  EXPECT_EQ(iconSizeFor("8"), 16);
  EXPECT_EQ(iconSizeFor("32"), 32);
  EXPECT_EQ(iconSizeFor("100"), 48);
}

TEST_F(ChoiceTest, AnImplicitListChoosesWithEnterAndFiresItsSelectCommand) {
  const std::int32_t id = showList(kChoiceImplicit, elements({u"Alpha", u"Beta", u"Gamma"}, {false, true}));
  ASSERT_NE(id, 0);
  auto* list = item<NativeList>(id);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(focus(), list->getHwnd());
  EXPECT_EQ(list->cursor(), 1);  // on the selected row of an implicit list
  const std::string s = std::to_string(id);
  key(list->getHwnd(), VK_DOWN);
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"0: 12 " + s + " 2"});
  key(list->getHwnd(), VK_RETURN);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 11 " + s + " 2 1", "0: 1 " + s + " 113"}));
  EXPECT_EQ(flags(list), (std::vector<bool>{false, false, true}));
  // A command chosen reports the cursor row first.
  key(list->getHwnd(), VK_UP);
  takeEvents();
  sendMessage(form_, WM_COMMAND, makeWParam(kLeftSoftKey, 0), 0);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 11 " + s + " 1 1", "0: 1 " + s + " 114"}));
  // A tap moves the cursor and chooses the row.
  tap(list->getHwnd(), 10, 2);
  const std::vector<std::string> tapped = eventsUntil("0: 1 ");
  ASSERT_FALSE(tapped.empty());
  EXPECT_EQ(tapped.front(), "0: 12 " + s + " 0");
  EXPECT_EQ(tapped.back(), "0: 1 " + s + " 113");
  // The pen held still opens the screen's commands at that point instead.
  platform::enter_manual_time();
  postMessage(list->getHwnd(), WM_LBUTTONDOWN, 0, makeLParam(10, 30));
  Hwnd menu = kNoWindow;
  for (int i = 0; i < 5000 && menu == kNoWindow; ++i) {
    platform::advance_time_us(100000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    onUi([&] { menu = openMenuWindow(); });
  }
  ASSERT_NE(menu, kNoWindow);
  postMessage(list->getHwnd(), WM_LBUTTONUP, 0, makeLParam(10, 30));
  postMessage(menu, WM_KEYDOWN, VK_RETURN, 0);
  const std::vector<std::string> held = eventsUntil("0: 1 ");
  ASSERT_FALSE(held.empty());
  EXPECT_EQ(held.back(), "0: 1 " + s + " 114");  // Exit, the one command in the menu
  EXPECT_EQ(std::count(held.begin(), held.end(), "0: 1 " + s + " 113"), 0);
}

TEST_F(ChoiceTest, ExclusiveAndMultipleListsFollowTheirSelectionRules) {
  std::int32_t id = showList(kChoiceMultiple, elements({u"A", u"B", u"C"}), 0);
  auto* list = item<NativeList>(id);
  const std::string s = std::to_string(id);
  EXPECT_EQ(list->cursor(), 0);
  key(list->getHwnd(), VK_RETURN);
  key(list->getHwnd(), VK_RETURN);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 11 " + s + " 0 1", "0: 11 " + s + " 0 0"}));
  form_setListSelected(2, true);
  EXPECT_EQ(flags(list), (std::vector<bool>{false, false, true}));

  id = showList(kChoiceExclusive, elements({u"A", u"B", u"C"}, {true}), 0);
  list = item<NativeList>(id);
  const std::string e = std::to_string(id);
  key(list->getHwnd(), VK_DOWN);
  key(list->getHwnd(), VK_DOWN);
  takeEvents();
  key(list->getHwnd(), VK_RETURN);
  key(list->getHwnd(), VK_RETURN);  // again: still selected, posted again
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 11 " + e + " 2 1", "0: 11 " + e + " 2 1"}));
  EXPECT_EQ(flags(list), (std::vector<bool>{false, false, true}));
  form_setListSelected(0, false);  // clearing does nothing for a single selection
  EXPECT_EQ(flags(list), (std::vector<bool>{false, false, true}));
  form_setListSelected(0, true);
  EXPECT_EQ(flags(list), (std::vector<bool>{true, false, false}));
}

TEST_F(ChoiceTest, ElementsChangeInPlaceAndTheSelectionFollowsThem) {
  const std::int32_t id = showList(kChoiceExclusive, elements({u"A", u"B"}, {false, true}), 0);
  auto* list = item<NativeList>(id);
  form_updateListElements({u"Z", true}, {}, 0, 0);  // insert before
  EXPECT_EQ(list->selectedIndex(), 2);
  form_updateListElements({u"", false}, {}, 2, 1);  // remove the selected one
  EXPECT_EQ(list->selectedIndex(), -1);
  form_updateListElements({u"Y", true}, {}, 1, 1);  // replace
  std::vector<std::u16string> texts;
  onUi([&] {
    for (const ChoiceElement& e : list->elements()) texts.push_back(e.text);
  });
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Z", u"Y"}));
  form_updateListElements({u"", false}, {}, 0, 2);
  EXPECT_EQ(list->cursor(), -1);
  form_updateListElements({u"", false}, {}, 5, 3);  // out of range: nothing
}

TEST_F(ChoiceTest, ALongListScrollsWithItsCursor) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < 40; ++i) texts.push_back(u"Row " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  const std::int32_t id = showList(kChoiceImplicit, elements(texts));
  auto* list = item<NativeList>(id);
  EXPECT_NE(getWindowLong(list->getHwnd(), GWL_STYLE) & WS_VSCROLL, 0);
  const std::int32_t rows = getClientRect(list->getHwnd()).height() / list->rowHeight();
  key(list->getHwnd(), VK_END);
  EXPECT_EQ(list->cursor(), 39);
  EXPECT_EQ(list->topRow(), 40 - rows);
  ScrollInfo info;
  getScrollInfo(list->getHwnd(), SB_VERT, info);
  EXPECT_EQ(info.pos, 40 - rows);
  key(list->getHwnd(), VK_HOME);
  EXPECT_EQ(list->topRow(), 0);
  key(list->getHwnd(), VK_NEXT);
  EXPECT_EQ(list->cursor(), rows);
  sendMessage(list->getHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(list->topRow(), 2);
}

TEST_F(ChoiceTest, AGroupChoosesInsideAndTraversesAtItsEnds) {
  form_setDisplayable(20, kFormScreen);
  const std::int32_t above = stringItem(u"Above");
  const std::int32_t group = choiceGroup(kChoiceExclusive, elements({u"One", u"Two", u"Three"}, {true}), u"Pick");
  const std::int32_t below = stringItem(u"Below");
  auto* g = item<NativeChoiceGroup>(group);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(focus(), g->getHwnd());  // the first focusable item takes the focus
  EXPECT_EQ(getClientRect(g->getHwnd()).height(), 3 * NativeChoiceGroup::kRowHeight);
  EXPECT_EQ(inForm(labelOf(group)).bottom + 1 + 5, inForm(g->getHwnd()).top);
  takeEvents();
  const std::string s = std::to_string(group);
  key(g->getHwnd(), VK_DOWN);
  key(g->getHwnd(), VK_DOWN);
  key(g->getHwnd(), VK_RETURN);
  key(g->getHwnd(), VK_RETURN);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 17 " + s + " 2 1", "0: 17 " + s + " 2 1"}));
  EXPECT_EQ(flags(g), (std::vector<bool>{false, false, true}));
  key(g->getHwnd(), VK_DOWN);  // the last row: on to the next item
  EXPECT_EQ(focus(), windowOf(below));
  key(windowOf(below), VK_DOWN);  // the last item: the next one wraps, nothing happens
  EXPECT_EQ(focus(), windowOf(below));
  key(windowOf(below), VK_UP);
  EXPECT_EQ(focus(), g->getHwnd());
  key(g->getHwnd(), VK_UP);
  key(g->getHwnd(), VK_UP);
  key(g->getHwnd(), VK_UP);
  EXPECT_EQ(focus(), windowOf(above));
  // A tap focuses the group and chooses the row tapped.
  takeEvents();
  tap(g->getHwnd(), 30, NativeChoiceGroup::kRowHeight + 3);
  const std::vector<std::string> tapped = eventsUntil("0: 17 ");
  EXPECT_EQ(focus(), g->getHwnd());
  ASSERT_FALSE(tapped.empty());
  EXPECT_EQ(tapped.back(), "0: 17 " + s + " 1 1");

  const std::int32_t many = choiceGroup(kChoiceMultiple, elements({u"X", u"Y"}));
  auto* m = item<NativeChoiceGroup>(many);
  onUi([&] { setFocus(m->getHwnd()); });
  takeEvents();
  key(m->getHwnd(), VK_RETURN);
  key(m->getHwnd(), VK_RETURN);
  const std::string ms = std::to_string(many);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"0: 17 " + ms + " 0 1", "0: 17 " + ms + " 0 0"}));
}

TEST_F(ChoiceTest, ThePopupListOpensSelectsAndCloses) {
  form_setDisplayable(21, kFormScreen);
  const std::int32_t empty = choiceGroup(kChoicePopup, {});
  const std::int32_t group = choiceGroup(kChoicePopup, elements({u"Red", u"Green", u"Blue"}, {true}));
  auto* e = item<NativeChoiceGroup>(empty);
  auto* g = item<NativeChoiceGroup>(group);
  EXPECT_EQ(getClientRect(g->getHwnd()).height(), NativeChoiceGroup::kRowHeight);
  takeEvents();
  // Without elements nothing opens.
  onUi([&] { setFocus(e->getHwnd()); });
  key(e->getHwnd(), VK_RETURN);
  EXPECT_EQ(focus(), e->getHwnd());

  onUi([&] { setFocus(g->getHwnd()); });
  takeEvents();
  // Enter opens the pop-up (a modal loop on the UI thread): post it, then drive the pop-up.
  postMessage(g->getHwnd(), WM_CHAR, 13, 0);
  Hwnd popup = waitForPopup();
  ASSERT_NE(popup, kNoWindow);
  settle();
  window::testing::expectScreenMatchesGolden("popup_choice_open");
  key(popup, VK_DOWN);
  key(popup, VK_RETURN);
  for (int i = 0; i < 2000 && focus() != g->getHwnd(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string s = std::to_string(group);
  EXPECT_EQ(choiceEvents(), std::vector<std::string>{"0: 17 " + s + " 1 1"});
  EXPECT_EQ(g->selectedIndex(), 1);
  EXPECT_EQ(focus(), g->getHwnd());

  // The back key closes it with nothing chosen.
  postMessage(g->getHwnd(), WM_CHAR, 13, 0);
  popup = waitForPopup();
  ASSERT_NE(popup, kNoWindow);
  key(popup, VK_ESCAPE);
  for (int i = 0; i < 2000 && focus() != g->getHwnd(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(focus(), g->getHwnd());
  EXPECT_TRUE(choiceEvents().empty());
  EXPECT_EQ(g->selectedIndex(), 1);

  // The screen goes while the pop-up is open: closing it touches nothing of the group.
  postMessage(g->getHwnd(), WM_CHAR, 13, 0);
  popup = waitForPopup();
  ASSERT_NE(popup, kNoWindow);
  form_resetScreen();
  EXPECT_EQ(item<NativeChoiceGroup>(group), nullptr);
  key(popup, VK_DOWN);
  key(popup, VK_RETURN);
  bool open = true;
  for (int i = 0; i < 2000 && open; ++i) {
    onUi([&] { open = isWindow(popup); });
    if (open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(open);
  EXPECT_TRUE(choiceEvents().empty());
}

TEST_F(ChoiceTest, ASelectedRowTooWideForTheListScrollsItsText) {
  platform::enter_manual_time();
  const std::int32_t id = showList(
      kChoiceImplicit,
      elements({u"A text much too wide for one row of the list on this small screen, scrolled"}, {true}));
  auto* list = item<NativeList>(id);
  std::int32_t offset = 0;
  std::int32_t pause = 0;
  auto read = [&] { onUi([&] { offset = list->marqueeOffset(); pause = list->marqueePause(); }); };
  // One period of the clock, and the UI thread's tick once it has come to its timer.
  auto tick = [&] {
    read();
    const std::int32_t before = offset * 100 + pause;
    platform::advance_time_us(100000);
    for (int i = 0; i < 2000 && offset * 100 + pause == before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      read();
    }
  };
  EXPECT_TRUE(list->marqueeRunning());
  read();
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(pause, 15);
  for (int i = 0; i < 15; ++i) tick();  // the pause at the start: 1.5 seconds
  EXPECT_EQ(offset, 0);
  for (int i = 0; i < 5; ++i) tick();
  EXPECT_EQ(offset, -10);
  onUi([&] { setFocus(form_); });
  EXPECT_FALSE(list->marqueeRunning());
}

TEST_F(ChoiceTest, DownScrollsATallItemByThirdsBeforeMovingOn) {
  form_setDisplayable(22, kFormScreen);
  std::u16string tall;
  for (int i = 0; i < 40; ++i) tall += u"line\n";
  const std::int32_t first = stringItem(tall);
  const std::int32_t next = stringItem(u"Next");
  onUi([&] { setFocus(windowOf(first)); });
  const std::int32_t third = getClientRect(form_).height() / 3;
  const std::int32_t top = inForm(windowOf(first)).top;
  key(windowOf(first), VK_DOWN);
  EXPECT_EQ(inForm(windowOf(first)).top, top - third);
  EXPECT_EQ(focus(), windowOf(first));
  while (inForm(windowOf(first)).bottom > getClientRect(form_).bottom) key(windowOf(first), VK_DOWN);
  key(windowOf(first), VK_DOWN);
  EXPECT_EQ(focus(), windowOf(next));
}

TEST_F(ChoiceTest, ListsAndGroupsMatchTheirGoldens) {
  graphics::ImageSurface icon{};
  ASSERT_TRUE(graphics::createBitmap(icon, 16, 16));
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 16; ++x)
      graphics::surfaceRow(icon, y)[x] = graphics::rgbTo565((x + y) % 8 < 4 ? 0xD04020 : 0x2040D0);
  std::vector<ChoiceElementArgs> rows = elements({u"Inbox", u"Outbox", u"Drafts", u"Settings"}, {false, true});
  rows[0].image = {icon, true};
  rows[2].image = {icon, true};
  showList(kChoiceImplicit, std::move(rows));
  settle();
  window::testing::expectScreenMatchesGolden("list_implicit");
  awayAndBack();
  window::testing::expectScreenMatchesGolden("list_implicit");  // the row still selected

  NativeUIPeer_resetScreen();
  form_setDisplayable(23, kFormScreen);
  form_addCommand(command(u"Back", kCommandBack, 1, 113), true);
  choiceGroup(kChoiceExclusive, elements({u"Small", u"Medium", u"Large"}, {false, true}), u"Size");
  choiceGroup(kChoiceMultiple, elements({u"Cheese", u"Olives"}, {true, false}), u"Toppings");
  choiceGroup(kChoicePopup, elements({u"Red", u"Green"}, {false, true}), u"Colour");
  settle();
  window::testing::expectScreenMatchesGolden("choice_groups");
  awayAndBack();
  window::testing::expectScreenMatchesGolden("choice_groups");  // the first group's cursor
  graphics::deleteBitmap(icon);
}

}  // namespace
}  // namespace brevanic::forms
