// Gauges, date fields, image items, spacers and an alert's indicator on a real form window:
// their sizes, keys, the pen and the clock, the events they post, and how they look,
// upright and on a turned screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <string>
#include <thread>
#include <vector>

#include "../window/golden_screen.h"
#include "command_entries.h"
#include "form_window_fixture.h"
#include "forms/choice_list.h"
#include "forms/date_field.h"
#include "forms/gauge.h"
#include "forms/image_item.h"
#include "forms/item_manager.h"
#include "forms/peer_natives.h"
#include "forms/spacer.h"
#include "forms/string_item.h"
#include "graphics/code_points.h"
#include "graphics/image_surface.h"
#include "platform/clock.h"
#include "window/virtual_keys.h"

namespace brevanic::forms {
namespace {

using namespace window;
using testing::command;
using testing::FormWindowTest;
using testing::takeEvents;

class ItemsTest : public FormWindowTest {
 protected:
  std::int32_t gauge(bool interactive, std::int32_t maximum, std::int32_t value,
                     std::u16string label = u"") {
    CreateItemArgs args;
    args.interactive = interactive;
    args.maximum = maximum;
    args.value = value;
    args.label = std::move(label);
    args.hasLabel = !args.label.empty();
    return form_createItem(kCreateGauge, args);
  }
  std::int32_t dateField(std::int32_t mode, bool hasDate, std::int64_t ms, std::u16string label = u"") {
    CreateItemArgs args;
    args.mode = mode;
    args.hasDate = hasDate;
    args.date = ms;
    args.label = std::move(label);
    args.hasLabel = !args.label.empty();
    return form_createItem(kCreateDateField, args);
  }
  void key(Hwnd window, std::uint32_t vk, std::uint32_t repeat = 1) {
    sendMessage(window, WM_KEYDOWN, vk, repeat);
    if (vk == VK_RETURN) sendMessage(window, WM_CHAR, 13, 0);
  }
  void type(Hwnd window, const char* digits) {
    for (; *digits != 0; ++digits) sendMessage(window, WM_CHAR, static_cast<WParam>(*digits), 0);
  }
};

TEST(DateFieldsTest, MillisecondsAndCalendarFieldsAgree) {
  const std::int64_t cases[] = {0, 86399999, 86400000, 951782400000, 1709552730250, -1, -86400001,
                                253402300799999};
  for (const std::int64_t ms : cases) EXPECT_EQ(msOf(dateFieldsOf(ms)), ms) << ms;
  const DateFields leap = dateFieldsOf(951782400000);  // 2000-02-29
  EXPECT_EQ(leap.year, 2000);
  EXPECT_EQ(leap.month, 2);
  EXPECT_EQ(leap.day, 29);
  const std::int64_t zero = 0;
  EXPECT_EQ(dateText(kDateMode, &zero), u"1-1-1970");
  EXPECT_EQ(dateText(kTimeMode, &zero), u"0:00:00");
  const std::int64_t late = 1709552730250;  // 2024-03-04 11:45:30.250
  EXPECT_EQ(dateText(kDateTimeMode, &late), u"4-3-2024 11:45:30");
  EXPECT_EQ(dateText(kDateMode, nullptr), u"?-?-?");
}

TEST_F(ItemsTest, AnInteractiveGaugeTakesKeysAndTaps) {
  form_setDisplayable(30, kFormScreen);
  const std::int32_t id = gauge(true, 10, 0, u"Volume");
  auto* g = item<NativeGauge>(id);
  ASSERT_NE(g, nullptr);
  const Rect client = getClientRect(form_);
  EXPECT_EQ(getWindowRect(g->getHwnd()).width(), client.width() * 2 / 3);
  EXPECT_EQ(getWindowRect(g->getHwnd()).height(), 16);
  Hwnd focus = kNoWindow;
  onUi([&] { focus = getFocus(); });
  EXPECT_EQ(focus, g->getHwnd());  // an interactive gauge is the first focusable item
  takeEvents();
  const std::string s = std::to_string(id);
  key(g->getHwnd(), VK_LEFT);
  EXPECT_TRUE(takeEvents().empty());
  key(g->getHwnd(), VK_RIGHT, 3);
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"0: 15 " + s + " 3"});
  EXPECT_EQ(g->value(), 3);
  key(g->getHwnd(), VK_RIGHT, 20);
  EXPECT_EQ(g->value(), 10);
  takeEvents();
  key(g->getHwnd(), VK_RIGHT);  // at the maximum: nothing
  EXPECT_TRUE(takeEvents().empty());
  const std::int32_t width = getClientRect(g->getHwnd()).width();
  sendMessage(g->getHwnd(), WM_LBUTTONDOWN, 0, makeLParam(width / 2, 5));
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"0: 15 " + s + " 5"});
  // The class side's value and maximum.
  form_setGauge(id, true, 4, 2);
  EXPECT_EQ(g->maximum(), 4);
  EXPECT_EQ(g->value(), 2);
  form_setGauge(id, false, 0, 3);
  EXPECT_EQ(g->maximum(), 4);
  EXPECT_EQ(g->value(), 3);
  EXPECT_TRUE(takeEvents().empty());  // the class side's changes are not reported back
}

TEST_F(ItemsTest, AnIndefiniteGaugeAnimatesOnTheClock) {
  platform::enter_manual_time();
  form_setDisplayable(31, kFormScreen);
  const std::int32_t id = gauge(false, kGaugeIndefinite, kGaugeContinuousRunning);
  auto* g = item<NativeGauge>(id);
  EXPECT_EQ(getWindowRect(g->getHwnd()).width(), 32);
  EXPECT_EQ(getWindowRect(g->getHwnd()).height(), 32);
  std::int32_t frame = 0;
  auto tick = [&](std::int64_t us) {
    onUi([&] { frame = g->frame(); });
    const std::int32_t before = frame;
    platform::advance_time_us(us);
    for (int i = 0; i < 2000 && frame == before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      onUi([&] { frame = g->frame(); });
    }
  };
  tick(250000);
  EXPECT_EQ(frame, 1);
  tick(200000);
  EXPECT_EQ(frame, 2);
  form_setGauge(id, false, 0, kGaugeIncrementalUpdating);
  EXPECT_EQ(g->frame(), 0);
  form_setGauge(id, false, 0, kGaugeIncrementalUpdating);
  form_setGauge(id, false, 0, kGaugeIncrementalUpdating);
  EXPECT_EQ(g->frame(), 2);  // each update one frame
  form_setGauge(id, true, 10, 4);  // definite now
  EXPECT_EQ(getWindowRect(g->getHwnd()).height(), 16);
  EXPECT_EQ(g->value(), 4);
}

TEST_F(ItemsTest, ADateFieldShowsTypesAndReportsItsValue) {
  form_setDisplayable(32, kFormScreen);
  const std::int32_t none = dateField(kDateMode, false, 0, u"Birthday");
  auto* f = item<NativeDateField>(none);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->text(), u"?-?-?");
  const std::string s = std::to_string(none);
  onUi([&] { setFocus(f->getHwnd()); });
  takeEvents();
  key(f->getHwnd(), VK_RETURN);
  EXPECT_TRUE(takeEvents().empty());  // no value: nothing to report
  form_setDate(none, false, 0, true, 0);
  EXPECT_EQ(f->text(), u"1-1-1970");
  key(f->getHwnd(), VK_RETURN);
  EXPECT_EQ(takeEvents(), std::vector<std::string>{"0: 14 " + s + " 0 0"});
  type(f->getHwnd(), "24");
  key(f->getHwnd(), VK_RIGHT);
  type(f->getHwnd(), "12");
  key(f->getHwnd(), VK_RIGHT);
  type(f->getHwnd(), "2025");
  EXPECT_EQ(f->text(), u"24-12-2025");
  key(f->getHwnd(), VK_RETURN);
  const std::int64_t christmasEve = 1766534400000;  // 2025-12-24
  EXPECT_EQ(takeEvents(), std::vector<std::string>{
                              "0: 14 " + s + " " + std::to_string(christmasEve >> 32) + " " +
                              std::to_string(static_cast<std::int32_t>(christmasEve & 0xFFFFFFFF))});
  form_setDate(none, true, kDateTimeMode, true, christmasEve + 3600000 * 13 + 60000 * 5);
  EXPECT_EQ(f->text(), u"24-12-2025 13:05:00");
  form_setDate(none, false, 0, false, 0);
  EXPECT_EQ(f->text(), u"?-?-?");
  // A field without a value takes one at its first digit.
  type(f->getHwnd(), "7");
  EXPECT_TRUE(f->hasValue());
}

TEST_F(ItemsTest, ImageItemsSpacersAndTheAlertsIndicator) {
  form_setDisplayable(33, kFormScreen);
  graphics::ImageSurface picture{};
  ASSERT_TRUE(graphics::createBitmap(picture, 20, 10));
  CreateItemArgs image;
  image.image = {picture, true};
  const std::int32_t img = form_createItem(kCreateImageItem, image);
  auto* i = item<NativeImageItem>(img);
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(getWindowRect(i->getHwnd()).width(), 20);
  form_setImageItemImage(img, {});
  EXPECT_EQ(getWindowRect(i->getHwnd()).width(), 0);
  CreateItemArgs room;
  room.width = 50;
  room.height = 30;
  const std::int32_t spacer = form_createItem(kCreateSpacer, room);
  const std::int32_t after = stringItem(u"After");
  auto* sp = item<NativeSpacer>(spacer);
  ASSERT_NE(sp, nullptr);
  EXPECT_EQ(getWindowRect(sp->getHwnd()).height(), 30);
  EXPECT_EQ(getWindowLong(sp->getHwnd(), GWL_STYLE) & WS_TABSTOP, 0);
  form_setSpacerMinimumSize(spacer, 50, 60);
  EXPECT_EQ(inForm(windowOf(after)).top, inForm(sp->getHwnd()).bottom + 5);
  graphics::deleteBitmap(picture);

  // An alert's indicator is its last item; a new one takes the old one's place.
  NativeUIPeer_resetScreen();
  ScreenDescription alert;
  alert.kind = kAlertScreen;
  alert.alert.text = u"Loading";
  NativeUIPeer_showScreen(alert);
  const std::int32_t first = gauge(false, kGaugeIndefinite, kGaugeIncrementalIdle);
  form_setAlertIndicator(0, first);
  const std::int32_t second = gauge(false, 100, 40);
  form_setAlertIndicator(0, second);
  std::size_t count = 0;
  onUi([&] {
    count = formItemManager()->items().size();
    EXPECT_EQ(formItemManager()->items().back(), findItem(second));
  });
  EXPECT_EQ(count, 3u);  // image, text, the new indicator
  form_setAlertIndicator(0, 0);
  onUi([&] { count = formItemManager()->items().size(); });
  EXPECT_EQ(count, 2u);
}

TEST_F(ItemsTest, TheItemsMatchTheirGoldensUprightAndTurned) {
  graphics::ImageSurface icon{};
  ASSERT_TRUE(graphics::createBitmap(icon, 24, 12));
  for (std::int32_t y = 0; y < 12; ++y)
    for (std::int32_t x = 0; x < 24; ++x)
      graphics::surfaceRow(icon, y)[x] = graphics::rgbTo565(x < 12 ? 0x20A040 : 0xF0D020);
  auto build = [&] {
    form_setDisplayable(34, kFormScreen);
    form_addCommand(command(u"Back", kCommandBack, 1, 113), true);
    CreateItemArgs image;
    image.image = {icon, true};
    image.label = u"Logo";
    image.hasLabel = true;
    form_createItem(kCreateImageItem, image);
    gauge(true, 10, 6, u"Volume");
    CreateItemArgs group;
    group.type = kChoiceExclusive;
    group.elements = {{u"Slow", {}, false}, {u"Fast", {}, true}};
    group.label = u"Speed";
    group.hasLabel = true;
    form_createItem(kCreateChoiceGroup, group);
    gauge(false, kGaugeIndefinite, kGaugeIncrementalIdle, u"Working");
    dateField(kDateTimeMode, true, 1766578500000, u"Alarm");  // 24-12-2025 12:15:00
    dateField(kDateMode, false, 0, u"Birthday");
    CreateItemArgs room;
    room.width = 10;
    room.height = 8;
    form_createItem(kCreateSpacer, room);
    stringItem(u"After a spacer");
    settle();
  };
  build();
  window::testing::expectScreenMatchesGolden("form_items");
  form_resetScreen();
  ASSERT_TRUE(screen().configure(240, 320, 90));
  onUi([&] {
    moveWindow(main_, 0, 26, 320, 188, true);
    placeFormWindow();
  });
  getFormWindowMetric(320, 240);
  build();
  window::testing::expectScreenMatchesGolden("form_items_rotated");
  form_resetScreen();
  ASSERT_TRUE(screen().configure(240, 320, 0));
  onUi([&] {
    moveWindow(main_, 0, 26, 240, 268, true);
    placeFormWindow();
  });
  getFormWindowMetric(240, 320);
  graphics::deleteBitmap(icon);
}

// A string item of one long word (nothing to wrap it at but the width) takes time linear in
// its length: four times the text at most eight times the least of five layouts (it was
// quadratic, sixteen times: 80 000 characters took two minutes under emulation). The time is
// the process's CPU time, so that a loaded machine's waits do not count, and the least of the
// rounds, since a loaded machine's cache misses swell a large text's rounds (the median of
// 80 000 characters came to 8.3 times 20 000's beside two test runs). The layout itself is
// checked: every line but the last as full as the first, and the item as tall as its lines.
// A round ends once the UI thread has painted what the item damaged, so that a round's work
// is all inside it (without, a round's layout ran after its clock stopped now and then, and
// a least of 0.4 ms for 20 000 characters against the usual 2.2 failed the test alone).
TEST_F(ItemsTest, ALongStringItemIsLaidOutInTimeLinearInItsLength) {
  form_setDisplayable(35, kFormScreen);
  std::clock_t first = 0;
  std::clock_t last = 0;
  for (std::size_t length : {20000u, 40000u, 80000u}) {
    std::vector<std::clock_t> spent;
    NativeStringItem* shown = nullptr;
    for (int round = 0; round < 5; ++round) {
      const std::clock_t begin = std::clock();
      const std::int32_t handle = stringItem(std::u16string(length, u'x'));
      settle();
      spent.push_back(std::clock() - begin);
      shown = item<NativeStringItem>(handle);
    }
    const std::clock_t least = *std::min_element(spent.begin(), spent.end());
    ASSERT_NE(shown, nullptr);
    const std::u16string& text = shown->shownText();
    const std::size_t firstLine = text.find(u'\n');
    ASSERT_NE(firstLine, std::u16string::npos);
    std::size_t lines = 1;
    for (std::size_t at = 0; (at = text.find(u'\n', at)) != std::u16string::npos; ++at) {
      ++lines;
      const std::size_t next = text.find(u'\n', at + 1);
      if (next != std::u16string::npos) EXPECT_EQ(next - at - 1, firstLine) << "line " << lines;
    }
    EXPECT_EQ(text.size() - (lines - 1), length);
    Rect r{};
    onUi([&] { r = getClientRect(shown->getHwnd()); });
    EXPECT_EQ(r.height() % static_cast<std::int32_t>(lines), 0);
    std::printf("string item of %zu characters: %zu lines, %.1f ms of CPU\n", length, lines,
                1000.0 * least / CLOCKS_PER_SEC);
    if (first == 0) first = std::max<std::clock_t>(least, 1);
    last = least;
  }
  EXPECT_LT(last, first * 8);
}

// A word of characters beyond the BMP wider than a line breaks between characters, never
// between the halves of a pair: each line but the last holds as many pairs as the first, and
// a lone low surrogate in the word is a character of its own.
TEST_F(ItemsTest, AStringItemBreaksAWordOfPairsBetweenCharacters) {
  form_setDisplayable(36, kFormScreen);
  std::u16string word;
  for (int i = 0; i < 60; ++i) word += u"\U0001F600";
  word.insert(32, u"\xDE00");
  NativeStringItem* shown = item<NativeStringItem>(stringItem(word));
  ASSERT_NE(shown, nullptr);
  const std::u16string& text = shown->shownText();
  std::vector<std::u16string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u'\n', start);
    lines.push_back(text.substr(start, end == std::u16string::npos ? end : end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  ASSERT_GT(lines.size(), 2u);
  std::u16string joined;
  for (const std::u16string& line : lines) {
    joined += line;
    EXPECT_EQ(graphics::characterStart(word, joined.size()), joined.size()) << "a break inside a pair";
  }
  EXPECT_EQ(joined, word);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i)
    if (lines[i].find(u'\xDE00') == std::u16string::npos) EXPECT_EQ(lines[i], lines[0]) << "line " << i;
}

}  // namespace
}  // namespace brevanic::forms
