// The form window driven as the VM thread drives it: this thread plays the VM side of the
// protocol (form_senders.h) against a real form window on a UI thread of its own, and
// checks the answers, the posted events, the window tree and the screen.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../window/golden_screen.h"
#include "../window/screen_pixels.h"
#include "event_reading.h"
#include "form_window_fixture.h"
#include "forms/command_manager.h"
#include "forms/custom_item.h"
#include "forms/form_events.h"
#include "forms/form_senders.h"
#include "forms/form_window.h"
#include "forms/image_item.h"
#include "forms/item_manager.h"
#include "forms/peer_natives.h"
#include "forms/string_item.h"
#include "forms/ticker.h"
#include "graphics/image_surface.h"
#include "platform/clock.h"
#include "platform/system_time.h"
#include "shell/menu_bar.h"
#include "window/default_window_proc.h"
#include "window/focus.h"
#include "window/input.h"
#include "window/message_box.h"
#include "window/message_loop.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/scroll_bar.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/system_metrics.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"
#include "command_entries.h"

namespace brevanic::forms {
namespace {

using namespace window;
using forms::testing::takeEvents;

using testing::command;

using testing::FormWindowTest;
using testing::settleEvents;
using testing::takeMain;
using testing::waitEvents;

TEST_F(FormWindowTest, TheWindowOverTheWorkAreaLessTheMenuBar) {
  EXPECT_EQ(getClassName(form_), "Vorx_NativeUI");
  EXPECT_EQ(getWindowText(form_), u"Vorx NativeUI");
  const std::int32_t bar = getSystemMetrics(SM_CYMENU);
  EXPECT_EQ(getWindowRect(form_), (Rect{0, bar, screen().width(), screen().height() - bar}));
  EXPECT_EQ(getScreenWidth(), screen().width());
  EXPECT_EQ(getDisplayableHeight(false), screen().height() - 2 * bar);
  EXPECT_EQ(getDisplayableHeight(true), screen().height());
  EXPECT_EQ(form_setTitle({u"", false}), 1);
  EXPECT_EQ(getWindowText(form_), u"Java");
}

// The UI thread's shutdown takes the window away while the class side may still switch
// screens and ask for sizes: the senders fail with 0 and the sizes are the screen's.
TEST_F(FormWindowTest, AfterTheWindowIsGoneSendersFailAndSizesStay) {
  onUi([] { destroyFormWindow(); });
  EXPECT_TRUE(formWindowClosed());
  EXPECT_EQ(form_resetScreen(), 0);
  EXPECT_EQ(form_setTitle({u"Late", true}), 0);
  EXPECT_EQ(form_setDisplayable(3, 4), 0);
  EXPECT_EQ(form_createItem(kCreateStringItem, CreateItemArgs{}), 0);
  EXPECT_EQ(getDisplayableHeight(false), screen().height());
  EXPECT_EQ(getFormWindowMetric(240, 300), getSystemMetrics(SM_CXVSCROLL));
}

TEST_F(FormWindowTest, CommandsReachTheSoftKeysOnlyWhenCommitted) {
  EXPECT_EQ(form_setDisplayable(0, kFormScreen), 1);
  const CommandEntry exit = command(u"Exit", kCommandExit, 1, 113);
  const CommandEntry ok = command(u"Ok", kCommandOk, 2, 114);
  const CommandEntry back = command(u"Back", kCommandBack, 1, 115);
  form_addCommand(exit, false);
  form_addCommand(ok, false);
  std::size_t shown = 0;
  onUi([&] { shown = formCommandManager()->commands().size(); });
  EXPECT_EQ(shown, 0u);
  EXPECT_EQ(form_addCommand(back, true), 1);
  std::vector<std::int32_t> ids;
  onUi([&] {
    for (const CommandEntry& c : formCommandManager()->commands()) ids.push_back(c.id);
    EXPECT_TRUE(isWindowVisible(formCommandManager()->menuBar()));
  });
  EXPECT_EQ(ids, (std::vector<std::int32_t>{114, 115, 113}));
  // The left soft key (a hot key of the menu bar's owner... the menu bar keeps it) fires Ok.
  onUi([&] { formCommandManager()->onCommand(kLeftSoftKey); });
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"0: 1 0 114"});
  form_removeCommand(&ok, true);
  onUi([&] { shown = formCommandManager()->commands().size(); });
  EXPECT_EQ(shown, 2u);
  EXPECT_EQ(form_resetScreen(), 1);
  onUi([&] {
    EXPECT_TRUE(formCommandManager()->commands().empty());
    EXPECT_EQ(formCommandManager()->ownerId(), 0);
  });
}

TEST_F(FormWindowTest, ItemsAndLabelsFormOneColumn) {
  form_setDisplayable(0, kFormScreen);
  const std::int32_t a = stringItem(u"First", u"One");
  const std::int32_t b = stringItem(u"Second", u"Two");
  const std::int32_t c = stringItem(u"Third");
  ASSERT_NE(a, 0);
  const Rect la = inForm(labelOf(a));
  const Rect ia = inForm(windowOf(a));
  const Rect lb = inForm(labelOf(b));
  const Rect ib = inForm(windowOf(b));
  const Rect ic = inForm(windowOf(c));
  EXPECT_EQ(la.left, 3);
  EXPECT_EQ(la.top, 5);
  EXPECT_EQ(ia.top, la.bottom + 1 + 5);
  EXPECT_EQ(lb.top, ia.bottom + 5);
  EXPECT_EQ(ib.top, lb.bottom + 1 + 5);
  EXPECT_EQ(ic.top, ib.bottom + 5);
  EXPECT_EQ(ic.left, 3);
  EXPECT_EQ(labelOf(c), kNoWindow);
  EXPECT_EQ(scroll().page, 0u);  // short content: no range
  EXPECT_EQ(getWindowLong(form_, GWL_STYLE) & WS_VSCROLL, 0);

  // Right and centre alignment within the item width.
  std::int32_t itemWidth = 0;
  onUi([&] { itemWidth = formItemManager()->itemWidth(); });
  EXPECT_EQ(itemWidth, getClientRect(form_).width() - getSystemMetrics(SM_CXVSCROLL) - 6);
  form_setItemLayout(c, kLayoutRight);
  EXPECT_EQ(inForm(windowOf(c)).right, 3 + itemWidth);
  form_setItemLayout(c, kLayoutCentre);
  EXPECT_EQ(inForm(windowOf(c)).left, 3 + (itemWidth - ic.width()) / 2);

  // The same label again changes nothing: a label moved aside stays where it is.
  onUi([&] { moveWindow(labelOf(a), 50, 50, la.width(), la.height(), true); });
  form_setItemLabel(a, {u"One"});
  EXPECT_EQ(inForm(labelOf(a)).left, 50);
  form_setItemLabel(a, {u"Uno"});
  EXPECT_EQ(inForm(labelOf(a)).left, 3);

  // A text change lays the form out again from that item on.
  form_setStringItemText(b, {u"Second\nand more"});
  EXPECT_EQ(inForm(windowOf(c)).top, inForm(windowOf(b)).bottom + 5);
}

TEST_F(FormWindowTest, TallContentGetsAScrollRange) {
  form_setDisplayable(0, kFormScreen);
  std::vector<std::int32_t> items;
  const std::int32_t page = getClientRect(form_).height();
  while (items.empty() || inForm(windowOf(items.back())).bottom <= page + 60)
    items.push_back(stringItem(u"Line " + std::u16string(1, static_cast<char16_t>(u'0' + items.size() % 10))));
  const ScrollInfo info = scroll();
  EXPECT_EQ(info.min, 5 - 5);
  EXPECT_EQ(info.max, inForm(windowOf(items.back())).bottom + 5);
  EXPECT_EQ(info.page, static_cast<std::uint32_t>(getClientRect(form_).height()));
  EXPECT_EQ(info.pos, 0);
  EXPECT_NE(getWindowLong(form_, GWL_STYLE) & WS_VSCROLL, 0);
  // Scrolling down by 100 with 30 pixels below the view moves by 31.
  const std::int32_t pageNow = static_cast<std::int32_t>(scroll().page);
  const std::int32_t pos = scroll().max - pageNow - 30;
  onUi([&] { setScrollPos(form_, SB_VERT, pos, false); });
  const std::int32_t before = inForm(windowOf(items[0])).top;
  onUi([&] { scrollFormBy(form_, 100); });
  EXPECT_EQ(scroll().pos, pos + 31);
  EXPECT_EQ(inForm(windowOf(items[0])).top, before - 31);
  // The bar's codes: a line up from the bottom, then the thumb dragged to the top.
  const std::int32_t range = scroll().max - pageNow - scroll().min;
  sendMessage(form_, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(scroll().pos, pos + 31 - std::max(range / 20, 5));
  sendMessage(form_, WM_VSCROLL, makeWParam(SB_THUMBTRACK, 0), 0);
  EXPECT_EQ(scroll().pos, 0);
  // The content moved with every change of the position but the first, which was set
  // without scrolling.
  EXPECT_EQ(inForm(windowOf(items[0])).top, before + pos);
}

TEST_F(FormWindowTest, FocusBringsTheItemsCommands) {
  form_setDisplayable(10, kFormScreen);
  form_addCommand(command(u"Exit", kCommandExit, 1, 113), true);
  CreateItemArgs args;
  args.text = u"Call";
  const std::int32_t item = NativeUIPeer_createItem(kCreateStringItem, args,
                                                    {command(u"Dial", kCommandItem, 1, 114)}, nullptr);
  takeEvents();
  // Down with nothing focused gives the first item the focus.
  postMessage(form_, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(waitEvents(1), std::vector<std::string>{"0: 4 10 " + std::to_string(item)});
  std::size_t shown = 0;
  onUi([&] {
    EXPECT_EQ(getFocus(), findItem(item)->getHwnd());
    shown = formCommandManager()->commands().size();
  });
  EXPECT_EQ(shown, 2u);
  // The focus moving to the form window itself takes the item's commands away.
  onUi([&] {
    setFocus(form_);
    shown = formCommandManager()->commands().size();
  });
  EXPECT_EQ(shown, 1u);
}

// An item's default command: a tap focuses the item and fires it once, as does Enter; a
// command added to the focused item reaches the soft keys at once, and removing the
// default command leaves no default.
TEST_F(FormWindowTest, TheDefaultCommandFiresOnSelect) {
  form_setDisplayable(11, kFormScreen);
  form_addCommand(command(u"Exit", kCommandExit, 1, 113), true);
  CreateItemArgs args;
  args.text = u"Call";
  const CommandEntry dial = command(u"Dial", kCommandItem, 1, 114);
  const std::int32_t plain = stringItem(u"Plain");
  const std::int32_t item = NativeUIPeer_createItem(kCreateStringItem, args, {dial}, &dial);
  const Hwnd window = windowOf(item);
  takeEvents();
  postMessage(window, WM_LBUTTONDOWN, 0, 0);
  const std::string id = std::to_string(item);
  EXPECT_EQ(waitEvents(2), (std::vector<std::string>{"0: 4 11 " + id, "0: 2 " + id + " 114"}));
  postMessage(window, WM_CHAR, 13, 0);
  EXPECT_EQ(waitEvents(1), std::vector<std::string>{"0: 2 " + id + " 114"});
  // A tap on an item without a default command only focuses it.
  postMessage(windowOf(plain), WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(waitEvents(1), std::vector<std::string>{"0: 4 11 " + std::to_string(plain)});

  setFocusOn(window);
  form_addItemCommand(item, command(u"Text", kCommandItem, 2, 115));
  std::size_t shown = 0;
  onUi([&] { shown = formCommandManager()->commands().size(); });
  EXPECT_EQ(shown, 3u);
  form_removeItemCommand(item, &dial);
  std::int32_t defaultCommand = -1;
  onUi([&] {
    shown = formCommandManager()->commands().size();
    defaultCommand = findItem(item)->defaultCommand;
  });
  EXPECT_EQ(shown, 2u);
  EXPECT_EQ(defaultCommand, 0);
  takeEvents();
  sendMessage(window, WM_CHAR, 13, 0);
  EXPECT_TRUE(takeEvents().empty());
}

// A pooled item that comes back under the label it had before gets its label again.
TEST_F(FormWindowTest, AnItemTakenFromThePoolShowsItsLabel) {
  form_setDisplayable(0, kFormScreen);
  const std::int32_t first = stringItem(u"x", u"Network access");
  form_replaceItems(0, 0, 0, 1);
  const std::int32_t again = stringItem(u"y", u"Network access");
  ASSERT_EQ(again, first) << "the pooled item is reused";
  form_replaceItems(0, again, 0, 0);
  EXPECT_NE(labelOf(again), kNoWindow);
}

TEST_F(FormWindowTest, RemovedStringItemsArePooledUpToFifteen) {
  form_setDisplayable(0, kFormScreen);
  std::vector<std::int32_t> first;
  for (int i = 0; i < 16; ++i) first.push_back(stringItem(u"x"));
  form_replaceItems(0, 0, 0, 16);
  std::size_t pooled = 0;
  onUi([&] { pooled = formItemManager()->pooled(ItemPool::stringItem); });
  EXPECT_EQ(pooled, 15u);
  EXPECT_EQ(findItem(first[15]), nullptr);  // the 16th removed was destroyed...
  std::int32_t reused = 0;
  for (int i = 0; i < 20; ++i) {
    const std::int32_t h = stringItem(u"y");
    reused += std::count(first.begin(), first.end(), h) != 0 ? 1 : 0;
  }
  EXPECT_EQ(reused, 15);  // ...and a new form of 20 reuses the 15 and makes 5
  onUi([&] {
    EXPECT_EQ(formItemManager()->pooled(ItemPool::stringItem), 0u);
    EXPECT_EQ(formItemManager()->items().size(), 20u);
  });
  form_resetScreen();
  onUi([&] { EXPECT_TRUE(formItemManager()->items().empty()); });
}

TEST_F(FormWindowTest, CanvasKeysAndTheSoftKeys) {
  form_setDisplayable(9, kCanvasScreen);
  struct Step {
    std::uint32_t key;
    bool down;
    char16_t character;
    std::vector<std::string> events;
  };
  const Step steps[] = {
      {0x35, true, u'5', {"0: 20 9 53 0"}},  // the 5 key: its character is its code
      {0x35, false, 0, {"0: 20 9 53 2"}},
      {VK_LEFT, true, 0, {"0: 20 9 -3 0"}},
      {VK_LEFT, false, 0, {"0: 20 9 -3 2"}},
      {VK_F1, true, 0, {"0: 20 9 -6 0"}},  // the key bar hands the soft keys over
      {VK_F1, false, 0, {"0: 20 9 -6 2"}},
  };
  for (const Step& s : steps) {
    injectKey(s.key, s.down, s.character);
    EXPECT_EQ(waitEvents(s.events.size()), s.events) << s.key << (s.down ? " down" : " up");
  }
  // A release of the left soft key with a repeat count (the hardware's own) posts nothing.
  postMessage(form_, WM_KEYUP, VK_F1, 1);
  postMessage(form_, WM_KEYDOWN, VK_UP, kKeyPreviouslyDown);
  EXPECT_EQ(waitEvents(1), std::vector<std::string>{"0: 20 9 -1 1"});
  EXPECT_TRUE(takeMain().empty());  // no key-down reaches the main window after a post
}

TEST_F(FormWindowTest, PointerDragsAtMostEvery40Ms) {
  platform::enter_manual_time();
  platform::advance_time_us(100000);
  form_setDisplayable(9, kCanvasScreen);
  const Rect r = getWindowRect(form_);
  injectPointer(PointerAction::down, {r.left + 10, r.top + 20});
  injectPointer(PointerAction::move, {r.left + 11, r.top + 20});
  injectPointer(PointerAction::move, {r.left + 12, r.top + 20});  // too soon
  drainUi();  // handled before the clock moves on
  EXPECT_EQ(waitEvents(2), (std::vector<std::string>{"0: 21 9 10 20 0", "0: 21 9 11 20 1"}));
  platform::advance_time_us(41000);
  injectPointer(PointerAction::move, {r.left + 13, r.top + 20});
  injectPointer(PointerAction::up, {r.left + 13, r.top + 20});
  EXPECT_EQ(waitEvents(2), (std::vector<std::string>{"0: 21 9 13 20 1", "0: 21 9 13 20 2"}));
}

TEST_F(FormWindowTest, FlushesComeAtMostEvery16Ms) {
  platform::enter_manual_time();
  std::vector<std::pair<std::int64_t, std::int64_t>> armed;
  setRefreshTimerHook([&](std::int64_t now, std::int64_t deadline) { armed.emplace_back(now, deadline); });
  graphics::ImageSurface image{};
  ASSERT_TRUE(graphics::createBitmap(image, 20, 20));
  for (std::int32_t y = 0; y < 20; ++y)
    for (std::int32_t x = 0; x < 20; ++x) graphics::surfaceRow(image, y)[x] = graphics::rgbTo565(0xFF0000);
  form_setDisplayable(9, kCanvasScreen);
  settle();
  platform::advance_time_us(10000);
  form_flushGraphics(image, 0, 0, 10, 10);
  const std::int64_t first = OPL_os_currentTimeMillis();
  platform::advance_time_us(10000);
  form_flushGraphics(image, 0, 0, 20, 20);  // dropped: the timer is armed instead
  ASSERT_EQ(armed.size(), 1u);
  EXPECT_EQ(armed[0].first, first + 10);
  EXPECT_EQ(armed[0].second, first + 16);
  const Rect r = getWindowRect(form_);
  const auto red = window::testing::pixelOf(rgb(255, 0, 0));
  EXPECT_EQ(window::testing::pixelAt(r.left + 5, r.top + 5), red);
  EXPECT_NE(window::testing::pixelAt(r.left + 15, r.top + 15), red);
  platform::advance_time_us(6000);
  form_flushGraphics(image, 0, 0, 20, 20);
  EXPECT_EQ(window::testing::pixelAt(r.left + 15, r.top + 15), red);
  graphics::deleteBitmap(image);
}

TEST_F(FormWindowTest, FullScreenResizesAndTellsTheCanvas) {
  form_setDisplayable(0, kCanvasScreen);  // the first screen of all has id 0
  form_setFullScreen(0, true);
  EXPECT_EQ(getWindowRect(form_), (Rect{0, 0, screen().width(), screen().height()}));
  const std::int32_t bar = getSystemMetrics(SM_CYMENU);
  // The size, then a paint (the window's own repaint may add more paints later).
  const std::vector<std::string> events = waitEvents(2);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 2),
            (std::vector<std::string>{
                "0: 24 0 " + std::to_string(screen().width()) + " " + std::to_string(screen().height()),
                "0: 18 0"}));
  onUi([&] {
    EXPECT_FALSE(isWindowVisible(formCommandManager()->menuBar()));
    EXPECT_FALSE(isWindowVisible(formCommandManager()->keyBar()));
  });
  auto sizeEvents = [] {
    settleEvents();
    const std::vector<std::string> e = takeEvents();
    return std::count_if(e.begin(), e.end(), [](const std::string& s) { return s.rfind("0: 24", 0) == 0; });
  };
  form_setFullScreen(0, true);  // no change: nothing
  EXPECT_EQ(sizeEvents(), 0);
  form_setFullScreen(kNoDisplayable, false);  // the reset's switch tells no screen
  EXPECT_EQ(getWindowRect(form_), (Rect{0, bar, screen().width(), screen().height() - bar}));
  EXPECT_EQ(sizeEvents(), 0);
}

TEST_F(FormWindowTest, ActivationAndInstallRequests) {
  form_setDisplayable(9, kCanvasScreen);
  onUi([] { setForegroundWindow(kNoWindow); });
  EXPECT_EQ(waitEvents(1), std::vector<std::string>{"0: 23 9"});
  EXPECT_EQ(takeMain(), std::vector<std::string>{"6 0"});
  onUi([&] { setForegroundWindow(form_); });
  EXPECT_EQ(waitEvents(1), std::vector<std::string>{"0: 22 9"});
  const std::string url = "wsp://example.com/a.jad";
  CopyData data{kInstallRequestData, static_cast<std::uint32_t>(url.size()), url.data()};
  sendMessage(form_, WM_COPYDATA, 0, reinterpret_cast<LParam>(&data));
  EXPECT_EQ(installed_, "http://example.com/a.jad");
  data.code = 0x8001;
  installed_.clear();
  sendMessage(form_, WM_COPYDATA, 0, reinterpret_cast<LParam>(&data));
  EXPECT_EQ(installed_, "");
}

// A control that records the reflected notifications it gets back.
std::atomic<std::uint32_t> reflected{0};
LResult controlProc(Hwnd w, std::uint32_t m, WParam wp, LParam lp) {
  if (m >= OCM_BASE) reflected = m - OCM_BASE;
  return defWindowProc(w, m, wp, lp);
}

TEST_F(FormWindowTest, SendKeysGoToTheMainWindowAndNotificationsBackToControls) {
  form_setDisplayable(9, kCanvasScreen);
  injectKey(VK_F3, true);
  injectKey(VK_F3, false);
  std::vector<std::string> told;
  for (int i = 0; i < 10000 && told.size() < 2; ++i) {
    for (std::string& t : takeMain()) told.push_back(std::move(t));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(told, (std::vector<std::string>{"256 114", "257 114"}));
  EXPECT_TRUE(takeEvents().empty());  // the canvas never saw them

  WindowClass c;
  c.name = "TestReflectedControl";
  c.proc = controlProc;
  registerClass(c);
  Hwnd control = kNoWindow;
  onUi([&] { control = createWindowEx(0, "TestReflectedControl", u"", WS_CHILD, 0, 0, 5, 5, form_, 7); });
  sendMessage(form_, WM_COMMAND, makeWParam(7, 1), toParam(control));
  EXPECT_EQ(reflected.load(), WM_COMMAND);
  NotifyHeader header{control, 7, NM_CLICK};
  sendMessage(form_, WM_NOTIFY, 7, reinterpret_cast<LParam>(&header));
  EXPECT_EQ(reflected.load(), WM_NOTIFY);
  onUi([&] { destroyWindow(control); });
}

TEST_F(FormWindowTest, TheShowBarTimerShowsTheSelectedBar) {
  form_addCommand(command(u"Exit", kCommandExit, 1, 113), true);
  onUi([&] { formCommandManager()->hideBars(); });
  sendMessage(form_, WM_TIMER, kShowBarTimer, 0);
  onUi([&] { EXPECT_TRUE(isWindowVisible(formCommandManager()->keyBar())); });
}

TEST_F(FormWindowTest, TheManagersEntriesChangeOnlyOnTheUiThread) {
  EXPECT_EQ(setNativeMenuEntryCount(2, 1, 0), 1);
  EXPECT_EQ(setNativeMenuEntry(0, u"Run", 10, 1, false), 1);
  EXPECT_EQ(setNativeMenuEntry(0, u"Run", 11, 1, false), 0);  // entry 0, same label
  EXPECT_EQ(setNativeMenuEntry(2, u"Far", 12, 0, false), 0);  // outside the count
}

TEST_F(FormWindowTest, PeerNativesNumberScreensAndCommands) {
  ScreenDescription form;
  form.title = {u"A form", true};
  const std::int32_t a = NativeUIPeer_showScreen(form);
  ScreenDescription canvas;
  canvas.kind = kCanvasScreen;
  canvas.commands = {command(u"Exit", kCommandExit, 1, 113), command(u"Go", kCommandScreen, 1, 114),
                     command(u"Help", kCommandHelp, 1, 115)};
  const std::int32_t b = NativeUIPeer_showScreen(canvas);
  EXPECT_EQ(b, a + 1);  // counted, never reset
  EXPECT_EQ(NativeUIPeer_currentScreenState(), b);
  EXPECT_EQ(getWindowText(form_), u"Java");  // a screen without a title
  onUi([&] {
    EXPECT_EQ(formCommandManager()->screenCommands().size(), 3u);
    EXPECT_EQ(formCommandManager()->ownerId(), b);
  });
  NativeUIPeer_resetScreen();
  EXPECT_EQ(NativeUIPeer_nextId(), 113);
  EXPECT_EQ(NativeUIPeer_nextId(), 114);
  onUi([&] { EXPECT_TRUE(formCommandManager()->screenCommands().empty()); });

  // Items get their commands in order and their default command.
  NativeUIPeer_showScreen(form);
  CreateItemArgs args;
  args.text = u"Call me";
  const CommandEntry call = command(u"Call", kCommandItem, 1, 116);
  const std::int32_t item = NativeUIPeer_createItem(
      kCreateStringItem, args, {call, command(u"Text", kCommandItem, 2, 117)}, &call);
  onUi([&] {
    ASSERT_NE(findItem(item), nullptr);
    EXPECT_EQ(findItem(item)->commands.size(), 2u);
    EXPECT_EQ(findItem(item)->defaultCommand, 116);
  });
  // A changed command list: all again, or none.
  NativeUIPeer_notifyCommandsChanged({command(u"Back", kCommandBack, 1, 118)});
  onUi([&] { EXPECT_EQ(formCommandManager()->screenCommands().size(), 1u); });
  NativeUIPeer_notifyCommandsChanged({});
  onUi([&] { EXPECT_TRUE(formCommandManager()->screenCommands().empty()); });
}

// An alert's content: its image above its text, both centred; changes answer whether the
// content scrolls; the dismissal takes the content away, and later changes find nothing.
TEST_F(FormWindowTest, AnAlertShowsItsImageAndText) {
  graphics::ImageSurface picture{};
  ASSERT_TRUE(graphics::createBitmap(picture, 40, 30));
  for (std::int32_t y = 0; y < 30; ++y)
    for (std::int32_t x = 0; x < 40; ++x)
      graphics::surfaceRow(picture, y)[x] = graphics::rgbTo565(y < 15 ? 0xC02020 : 0x2040C0);
  ScreenDescription alert;
  alert.kind = kAlertScreen;
  alert.title = {u"Error"};
  alert.commands = {command(u"OK", kCommandOk, 1, 113)};
  alert.alert.text = u"The suite could not be installed.";
  alert.alert.image = {picture, true};
  const std::int32_t id = NativeUIPeer_showScreen(alert);
  graphics::deleteBitmap(picture);  // the item keeps its own copy

  std::vector<NativeItem*> items;
  onUi([&] { items = formItemManager()->items(); });
  ASSERT_EQ(items.size(), 2u);
  const Rect image = inForm(items[0]->getHwnd());
  const Rect text = inForm(items[1]->getHwnd());
  std::int32_t itemWidth = 0;
  onUi([&] { itemWidth = formItemManager()->itemWidth(); });
  EXPECT_EQ(image.width(), 40);
  EXPECT_EQ(image.height(), 30);
  EXPECT_EQ(image.top, 5);
  EXPECT_EQ(image.left, 3 + (itemWidth - 40) / 2);
  EXPECT_EQ(text.top, image.bottom + 5);
  EXPECT_EQ(text.left, 3 + (itemWidth - text.width()) / 2);
  settle();
  window::testing::expectScreenMatchesGolden("alert_with_image");

  EXPECT_EQ(form_setAlertString(id, {u"Short"}), 0);
  std::u16string tall;
  for (int i = 0; i < 40; ++i) tall += u"line\n";
  EXPECT_EQ(form_setAlertString(id, {tall}), 1);
  EXPECT_EQ(form_setAlertImage(id, {}), 1);
  std::int32_t imageHeight = -1;
  onUi([&] { imageHeight = static_cast<NativeImageItem*>(items[0])->imageHeight(); });
  EXPECT_EQ(imageHeight, 0);

  EXPECT_EQ(form_alertTimeout(id, 1), 0);
  onUi([&] { EXPECT_TRUE(formItemManager()->items().empty()); });
  EXPECT_EQ(form_setAlertString(id, {u"Late"}), 0);
  EXPECT_EQ(form_setAlertImage(id, {}), 0);
  onUi([&] { EXPECT_TRUE(formItemManager()->items().empty()); });
}

// The ticker: the form's first item, without margins, over the top of the client area; its
// text runs 2 pixels per 100 ms from the right edge and enters again once gone; a blit
// lands below it; full screen hides it and the blit goes to its own place again.
TEST_F(FormWindowTest, TheTickerRunsAcrossTheTop) {
  platform::enter_manual_time();
  form_setDisplayable(12, kFormScreen);
  form_setTicker({u"News\nof the day"});
  const std::int32_t item = stringItem(u"Below");
  NativeTicker* ticker = nullptr;
  onUi([&] {
    ASSERT_EQ(formItemManager()->items().size(), 2u);
    ticker = dynamic_cast<NativeTicker*>(formItemManager()->items()[0]);
  });
  ASSERT_NE(ticker, nullptr);
  const Rect client = getClientRect(form_);
  EXPECT_EQ(inForm(ticker->getHwnd()), (Rect{0, 0, client.width(), kTickerHeight}));
  EXPECT_EQ(inForm(windowOf(item)).top, kTickerHeight + 5);
  std::u16string text;
  std::int32_t offset = 0;
  auto read = [&] { onUi([&] { text = ticker->text(); offset = ticker->offset(); }); };
  // One period of the clock, and the UI thread's step once it has come to its timer.
  auto step = [&] {
    read();
    const std::int32_t before = offset;
    platform::advance_time_us(100000);
    for (int i = 0; i < 2000 && offset == before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      read();
    }
  };
  read();
  EXPECT_EQ(text, u"News of the day");
  EXPECT_EQ(offset, client.width());
  step();
  EXPECT_EQ(offset, client.width() - 2);
  for (int i = 0; i < 59; ++i) step();
  EXPECT_EQ(offset, client.width() - 120);
  settle();
  window::testing::expectScreenMatchesGolden("ticker");
  // Far enough to the left for the whole text to be gone, it starts again at the right.
  for (int i = 0; i < 400 && offset <= client.width() - 2; ++i) step();
  EXPECT_EQ(offset, client.width());
  form_setTicker({u"Other"});
  read();
  EXPECT_EQ(text, u"Other");
  EXPECT_EQ(inForm(windowOf(item)).top, kTickerHeight + 5);

  // A blit at y 0 lands below the ticker, 19 pixels shorter; without it, at y 0.
  graphics::ImageSurface image{};
  ASSERT_TRUE(graphics::createBitmap(image, 240, 40));
  for (std::int32_t y = 0; y < 40; ++y)
    for (std::int32_t x = 0; x < 240; ++x) graphics::surfaceRow(image, y)[x] = graphics::rgbTo565(0xFF0000);
  settle();
  form_flushGraphics(image, 0, 0, 240, 40);
  const Point origin = [&] {
    Point p{0, 0};
    mapWindowPoints(form_, kNoWindow, &p, 1);
    return p;
  }();
  const auto pixel = [&](std::int32_t y) { return window::testing::pixelAt(origin.x + 100, origin.y + y); };
  EXPECT_NE(pixel(kTickerHeight - 1), graphics::rgbTo565(0xFF0000));
  EXPECT_EQ(pixel(kTickerHeight), graphics::rgbTo565(0xFF0000));
  EXPECT_EQ(pixel(39), graphics::rgbTo565(0xFF0000));
  EXPECT_NE(pixel(40), graphics::rgbTo565(0xFF0000));

  form_setFullScreen(12, true);
  bool shown = true;
  onUi([&] { shown = ticker->shown(); });
  EXPECT_FALSE(shown);
  EXPECT_EQ(inForm(ticker->getHwnd()).height(), 0);
  EXPECT_EQ(inForm(windowOf(item)).top, 5);
  form_setFullScreen(12, false);
  onUi([&] { shown = ticker->shown(); });
  EXPECT_TRUE(shown);
  EXPECT_EQ(inForm(ticker->getHwnd()), (Rect{0, 0, client.width(), kTickerHeight}));
  EXPECT_EQ(inForm(windowOf(item)).top, kTickerHeight + 5);
  graphics::deleteBitmap(image);

  form_setTicker({u"", false});
  onUi([&] { EXPECT_EQ(formItemManager()->items().size(), 1u); });
  EXPECT_EQ(inForm(windowOf(item)).top, 5);
}

// A custom item: made at its preferred size and told its size, that it is shown and to
// paint (31, 30, 25); it shows the picture it is given; the focus arriving from the item
// above posts a traversal down, arrows post traversals, other keys their codes (released
// with the code pressed), the pen pressed, dragged and released; a refused traversal moves
// the focus on; a new preferred size is clamped to the form.
TEST_F(FormWindowTest, ACustomItemShowsItsPictureAndReportsInput) {
  platform::enter_manual_time();
  platform::advance_time_us(100000);
  form_setDisplayable(13, kFormScreen);
  const std::int32_t above = stringItem(u"Above");
  CreateItemArgs args;
  args.width = 60;
  args.height = 30;
  const std::int32_t item = NativeUIPeer_createItem(kCreateCustomItem, args, {}, nullptr);
  const std::int32_t below = stringItem(u"Below");
  const std::string id = std::to_string(item);
  EXPECT_EQ(waitEvents(3), (std::vector<std::string>{"0: 31 " + id + " 60 30", "0: 30 " + id,
                                                     "0: 25 " + id + " 60 30"}));
  EXPECT_EQ(form_getCustomItemWidth(item), 60);
  EXPECT_EQ(form_getCustomItemHeight(item), 30);

  graphics::ImageSurface picture{};
  ASSERT_TRUE(graphics::createBitmap(picture, 60, 30));
  for (std::int32_t y = 0; y < 30; ++y)
    for (std::int32_t x = 0; x < 60; ++x)
      graphics::surfaceRow(picture, y)[x] = graphics::rgbTo565(x < 30 ? 0x00FF00 : 0x0000FF);
  form_paintCustomItem(item, picture);
  graphics::deleteBitmap(picture);  // the item keeps its own copy
  settle();
  const Rect r = getWindowRect(windowOf(item));
  EXPECT_EQ(window::testing::pixelAt(r.left + 5, r.top + 5), graphics::rgbTo565(0x00FF00));
  EXPECT_EQ(window::testing::pixelAt(r.left + 45, r.top + 25), graphics::rgbTo565(0x0000FF));

  setFocusOn(windowOf(above));
  onUi([&] { setFocus(windowOf(item)); });
  const std::string screen = std::to_string(getScreenWidth()) + " " + std::to_string(getScreenHeight());
  EXPECT_EQ(waitEvents(2), (std::vector<std::string>{"0: 32 " + id + " 6 " + screen + " 0 0 60 30",
                                                     "0: 4 13 " + id}));
  form_traverseCustomItem(item, false, 6);  // refused on entry: the focus stays
  Hwnd focus = kNoWindow;
  onUi([&] { focus = getFocus(); });
  EXPECT_EQ(focus, windowOf(item));

  postMessage(windowOf(item), WM_KEYDOWN, VK_LEFT, 0);
  postMessage(windowOf(item), WM_KEYDOWN, 0x35, 0);
  postMessage(windowOf(item), WM_KEYDOWN, 0x35, kKeyPreviouslyDown);
  postMessage(windowOf(item), WM_KEYUP, 0x35, 0);
  postMessage(windowOf(item), WM_KEYDOWN, VK_F1, 0);
  postMessage(windowOf(item), WM_LBUTTONDOWN, 0, makeLParam(3, 4));
  postMessage(windowOf(item), WM_MOUSEMOVE, 0, makeLParam(5, 4));
  postMessage(windowOf(item), WM_MOUSEMOVE, 0, makeLParam(6, 4));  // too soon
  postMessage(windowOf(item), WM_LBUTTONUP, 0, makeLParam(6, 5));
  EXPECT_EQ(waitEvents(7), (std::vector<std::string>{
                               "0: 32 " + id + " 2 " + screen + " 0 0 60 30", "0: 27 " + id + " 53 0",
                               "0: 27 " + id + " 53 1", "0: 27 " + id + " 53 2",
                               "0: 28 " + id + " 3 4 0", "0: 28 " + id + " 5 4 1",
                               "0: 28 " + id + " 6 5 2"}));

  // A refused traversal down moves the focus to the next item; leaving posts 33.
  form_traverseCustomItem(item, false, 6);
  onUi([&] { focus = getFocus(); });
  EXPECT_EQ(focus, windowOf(below));
  const std::vector<std::string> left = waitEvents(2);
  EXPECT_EQ(left.front(), "0: 33 " + id);

  // A new preferred size: a traversal with direction 0, then the size within the form.
  NativeUIPeer_invalidateCustomItem(item, 1000, 0);
  std::int32_t itemWidth = 0;
  onUi([&] { itemWidth = formItemManager()->itemWidth(); });
  const std::int32_t maxHeight = getClientRect(form_).height() * 2 / 3;
  const std::string size = std::to_string(itemWidth) + " " + std::to_string(maxHeight);
  EXPECT_EQ(waitEvents(3), (std::vector<std::string>{"0: 32 " + id + " 0 " + screen + " 0 0 60 30",
                                                     "0: 31 " + id + " " + size,
                                                     "0: 25 " + id + " " + size}));
  EXPECT_EQ(inForm(windowOf(below)).top, inForm(windowOf(item)).bottom + 5);
}

TEST(PeerNativesTest, ColoursSoundsAndLimits) {
  EXPECT_EQ(NativeUIPeer_getColor(0), static_cast<std::int32_t>(colorRefToRgb(getSysColor(COLOR_WINDOW))));
  EXPECT_EQ(NativeUIPeer_getColor(3), static_cast<std::int32_t>(colorRefToRgb(getSysColor(COLOR_HIGHLIGHTTEXT))));
  EXPECT_EQ(NativeUIPeer_getColor(6), 0);
  EXPECT_EQ(NativeUIPeer_getColor(-1), 0);
  takeBeeps();
  for (std::int32_t type = 0; type <= 6; ++type) EXPECT_EQ(NativeUIPeer_playSound(type), 1);
  EXPECT_EQ(takeBeeps(), (std::vector<std::uint32_t>{0xFFFFFFFF, 0x40, 0x30, 0x10, 0, 0x20, 0xFFFFFFFF}));
  EXPECT_EQ(NativeUIPeer_limitTextMaxSize(40000), 32577);
  EXPECT_EQ(NativeUIPeer_limitTextMaxSize(32578), 32577);
  EXPECT_EQ(NativeUIPeer_limitTextMaxSize(100), 100);
}

TEST_F(FormWindowTest, ACanvasWithCommandsAndAFormMatchTheirGoldens) {
  form_setDisplayable(9, kCanvasScreen);
  form_addCommand(command(u"Exit", kCommandExit, 1, 113), false);
  form_addCommand(command(u"Go", kCommandScreen, 1, 114), true);
  graphics::ImageSurface image{};
  const std::int32_t h = getClientRect(form_).height();
  ASSERT_TRUE(graphics::createBitmap(image, 240, h));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < 240; ++x)
      graphics::surfaceRow(image, y)[x] = graphics::rgbTo565(
          x >= 60 && x < 180 && y >= 80 && y < 160 ? 0xF0D020 : 0x203080 + (y & 0x3F));
  settle();
  form_flushGraphics(image, 0, 0, 240, h);
  window::testing::expectScreenMatchesGolden("canvas_with_soft_keys");
  graphics::deleteBitmap(image);

  form_resetScreen();
  form_setDisplayable(10, kFormScreen);
  form_addCommand(command(u"Back", kCommandBack, 1, 113), true);
  stringItem(u"Brevanic", u"Name");
  stringItem(u"A string item whose text is longer than one line wraps at the width of the form",
             u"Description");
  stringItem(u"Centred", u"", kLayoutCentre);
  settle();
  window::testing::expectScreenMatchesGolden("form_with_string_items");
}

}  // namespace
}  // namespace brevanic::forms
