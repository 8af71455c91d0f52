// The native text editor on a real form window: text boxes and text fields made through the
// protocol, typed into through the window system's input (characters, the keypad on the
// manual clock, the back key), what the class side hears, and how they look.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../window/golden_screen.h"
#include "form_window_fixture.h"
#include "forms/text_editor.h"
#include "platform/clock.h"
#include "window/edit_control.h"
#include "window/edit_layout.h"
#include "window/input.h"
#include "window/virtual_keys.h"

namespace brevanic::forms {
namespace {

using namespace window;
using testing::takeEvents;
using testing::utf8;

class TextEditorTest : public testing::FormWindowTest {
 protected:
  // The class side's numbers of its changes, as a text box's or field's TextContent counts
  // them: every editor starts at the latest, and every change sent takes the next.
  std::int32_t changes = 0;
  std::int32_t next() { return ++changes; }
  std::int32_t textBox(std::u16string text, std::int32_t constraints = 0, std::int32_t maxSize = 100) {
    CreateItemArgs args;
    args.text = std::move(text);
    args.constraints = constraints;
    args.maxSize = maxSize;
    args.change = changes;
    const std::int32_t id = form_createItem(kCreateTextBox, args);
    form_setDisplayable(id, kTextBoxScreen);
    drain();
    takeEvents();
    return id;
  }
  std::int32_t textField(std::u16string label, std::u16string text, std::int32_t constraints = 0,
                         std::int32_t maxSize = 100) {
    CreateItemArgs args;
    args.label = std::move(label);
    args.hasLabel = !args.label.empty();
    args.text = std::move(text);
    args.constraints = constraints;
    args.maxSize = maxSize;
    args.change = changes;
    const std::int32_t id = form_createItem(kCreateTextField, args);
    drain();
    takeEvents();
    return id;
  }
  // Lets the UI thread handle what was posted so far, and the characters the keys among it
  // make.
  void drain() {
    std::atomic<bool> done{false};
    std::function<void()> second = [&] { done = true; };
    std::function<void()> first = [&] { postMessage(main_, WM_APP, 0, reinterpret_cast<LParam>(&second)); };
    postMessage(main_, WM_APP, 0, reinterpret_cast<LParam>(&first));
    while (!done) std::this_thread::yield();
  }
  void type(std::u16string_view text) {
    for (const char16_t c : text) {
      injectKey(0, true, c);
      injectKey(0, false);
    }
    drain();
  }
  void press(std::uint32_t vk, char16_t c = 0) {
    injectKey(vk, true, c);
    injectKey(vk, false);
    drain();
  }
  void keypad(std::u16string_view digits) {
    for (const char16_t d : digits) {
      injectKey(d, true, d, true);
      injectKey(d, false, 0, true);
    }
    drain();
  }
  NativeTextEditor* editor(std::int32_t id) { return itemAs<NativeTextEditor>(id); }
  std::string text(std::int32_t id) {
    std::u16string t;
    onUi([&] { t = editor(id)->text(); });
    return utf8(t);
  }
  std::string shown(std::int32_t id) {
    std::u16string t;
    onUi([&] { t = getWindowText(editor(id)->getHwnd()); });
    return utf8(t);
  }
  std::pair<std::uint32_t, std::uint32_t> selection(std::int32_t id) {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    onUi([&] {
      sendMessage(editor(id)->getHwnd(), EM_GETSEL, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
    });
    return {start, end};
  }
  void select(std::int32_t id, std::uint32_t start, std::uint32_t end) {
    onUi([&] { sendMessage(editor(id)->getHwnd(), EM_SETSEL, start, end); });
  }
  std::vector<std::string> events() {
    std::vector<std::string> out = takeEvents();
    std::erase_if(out, [](const std::string& e) { return e.find(": 4 ") != std::string::npos; });  // focus
    return out;
  }
  // A report of the text under the class side's change number change (by default its latest).
  std::string changed(std::int32_t code, std::int32_t id, const std::string& text, std::int32_t change = -1) {
    return "0: " + std::to_string(code) + " " + std::to_string(id) + " " +
           std::to_string(change < 0 ? changes : change) + " s:" + text;
  }
};

TEST(AcceptChar, TheConstraintsFilterTypedCharacters) {
  const struct {
    std::int32_t constraints;
    const char16_t* text;  // with the selection removed
    std::size_t position;
    char16_t c;
    bool accepted;
  } cases[] = {
      {kConstraintNumeric, u"-5", 0, u'7', false},
      {kConstraintNumeric, u"-5", 1, u'7', true},
      {kConstraintNumeric, u"12", 0, u'-', true},
      {kConstraintNumeric, u"-12", 0, u'-', false},
      {kConstraintNumeric, u"12", 1, u'-', false},
      {kConstraintNumeric, u"", 0, u'a', false},
      {kConstraintNumeric, u"", 0, u'.', false},
      {kConstraintNumeric | kConstraintPassword, u"1", 1, u'2', true},
      {kConstraintPhone, u"", 0, u'a', false},
      {kConstraintPhone, u"12", 2, u'*', true},
      {kConstraintPhone, u"12", 2, u'#', true},
      {kConstraintPhone, u"", 0, u'+', true},
      {kConstraintPhone, u"1", 1, u'(', true},
      {kConstraintPhone, u"1", 1, u'.', false},
      {kConstraintDecimal, u"1.5", 3, u'.', false},
      {kConstraintDecimal, u"15", 0, u'.', true},
      {kConstraintDecimal, u"-1", 0, u'.', false},
      {kConstraintDecimal, u"-1", 1, u'.', true},
      {kConstraintDecimal, u"", 0, u'.', true},
      {kConstraintDecimal, u"", 0, u'-', true},
      {kConstraintDecimal, u"5", 1, u'-', false},
      {kConstraintDecimal, u"5", 0, u'e', false},
      {kConstraintAny, u"", 0, u'\u4E2D', true},
      {kConstraintEmail, u"a", 1, u'@', true},
      {kConstraintNumeric, u"1", 1, u'\b', true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(acceptChar(c.constraints, c.c, c.text, c.position), c.accepted)
        << c.constraints << " \"" << utf8(c.text) << "\" at " << c.position << ": " << static_cast<int>(c.c);
}

TEST(MultiTap, EveryDigitHasItsSeries) {
  EXPECT_EQ(multiTapSeries(u'2'), u"abc2");
  EXPECT_EQ(multiTapSeries(u'7'), u"pqrs7");
  EXPECT_EQ(multiTapSeries(u'0'), u" 0");
  EXPECT_TRUE(multiTapSeries(u'*').empty());
}

// Typed characters (ASCII and beyond) reach the text box and each change is posted with the
// whole text; a backspace and the back key delete, and arrows move the caret without an event.
TEST_F(TextEditorTest, TypedTextReachesTheClassSide) {
  const std::int32_t id = textBox(u"");
  type(u"Hi \u00e9\u0142\u0436\u4e2d");
  const std::vector<std::string> got = events();
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got.front(), changed(kEventTextBoxChanged, id, "H"));
  EXPECT_EQ(got.back(), changed(kEventTextBoxChanged, id, "Hi éłж中"));
  press(VK_LEFT);
  press(VK_LEFT);
  EXPECT_TRUE(events().empty());
  press(VK_BACK, 8);
  EXPECT_EQ(events(), (std::vector<std::string>{changed(kEventTextBoxChanged, id, "Hi éж中")}));
  press(VK_ESCAPE);  // the back key, handed back to the editor
  EXPECT_EQ(events(), (std::vector<std::string>{changed(kEventTextBoxChanged, id, "Hi ж中")}));
  press(VK_DELETE);
  EXPECT_EQ(events(), (std::vector<std::string>{changed(kEventTextBoxChanged, id, "Hi 中")}));
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 3);
}

// Line breaks are "\n" for the class side and "\r\n" in the control: a text set with them
// shows on several lines, Enter inserts one, and positions mean the same characters.
TEST_F(TextEditorTest, LineBreaksAndPositionsAgreeWithTheClassSide) {
  const std::int32_t id = textBox(u"one\ntwo");
  EXPECT_EQ(shown(id), "one\r\ntwo");
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 7);
  press(VK_UP);  // a text box's Up and Down go between its lines
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 3);
  press(VK_DOWN);
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 7);
  Hwnd w = kNoWindow;
  onUi([&] { w = editor(id)->getHwnd(); });
  EXPECT_EQ(sendMessage(w, EM_GETLINECOUNT, 0, 0), 2);
  const TextArgs x{u"X\nY", true};
  form_updateTextBox(id, next(), 0, 5, 1, x);  // "one\ntXYo" with a break in the middle
  EXPECT_EQ(text(id), "one\ntX\nYo");
  form_updateTextBox(id, next(), 0, 3, 1, {u"", false});
  EXPECT_EQ(text(id), "onetX\nYo");
  EXPECT_TRUE(events().empty());  // the class side's own changes come back as nothing
  select(id, 7, 7);               // "onetX\r\n|Yo" in the control
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 6);
  press(VK_RETURN, 13);
  EXPECT_EQ(events(), (std::vector<std::string>{changed(kEventTextBoxChanged, id, "onetX\n\nYo")}));
}

// A "\r" before a line break is a character of the class side's text: the editor keeps it
// (the control shows it before its own "\r\n"), so both sides count the same units, a new
// maximum size cuts them at the same place, and typing reports it back unchanged.
TEST_F(TextEditorTest, ACarriageReturnBeforeABreakStaysTheClassSidesCharacter) {
  const std::int32_t id = textBox(u"ab\r\ncd", 0, 10);
  EXPECT_EQ(text(id), "ab\r\ncd");
  EXPECT_EQ(shown(id), "ab\r\r\ncd");
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 6);
  form_setTextBoxMaxSize(id, next(), 0, 3);
  EXPECT_EQ(text(id), "ab\r");
  EXPECT_TRUE(events().empty());
  form_setTextBoxMaxSize(id, next(), 0, 10);
  type(u"x\r");
  EXPECT_EQ(events().back(), changed(kEventTextBoxChanged, id, "ab\rx\n"));
}

// The user sees that "\r" nowhere: the box with "ab\r\ncd" looks as the one with "ab\ncd"
// after each key, the caret steps over the "\r" with the break, Delete takes them together;
// the class side's edits inside it (between the "\r" and the "\n") are made as asked.
TEST_F(TextEditorTest, ACarriageReturnBeforeABreakIsNotSeen) {
  const auto pixels = [] {
    std::vector<std::uint16_t> out;
    screen().read([&](const graphics::ImageSurface& s) { out = graphics::testing::fromSurface(s).pixels; });
    return out;
  };
  const std::int32_t id = textBox(u"");
  // {key, the class side's caret after it, its text after it}
  struct Step {
    std::uint32_t vk;
    std::int32_t caret;
    const char* text;
  };
  const Step steps[] = {{0, 6, "ab\r\ncd"},  {VK_UP, 2, "ab\r\ncd"},     {VK_RIGHT, 4, "ab\r\ncd"},
                        {VK_LEFT, 2, "ab\r\ncd"}, {VK_END, 2, "ab\r\ncd"}, {VK_DELETE, 2, "abcd"}};
  std::vector<std::vector<std::uint16_t>> seen;  // the screens of "ab\ncd"
  for (const bool carriageReturn : {false, true}) {
    form_updateTextBox(id, next(), 0, 0, kWholeText, TextArgs{carriageReturn ? u"ab\r\ncd" : u"ab\ncd", true});
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      if (steps[i].vk != 0) press(steps[i].vk);
      settle();
      if (!carriageReturn) {
        seen.push_back(pixels());
        continue;
      }
      const std::string key = "key " + std::to_string(steps[i].vk);
      EXPECT_TRUE(pixels() == seen[i]) << key;
      EXPECT_EQ(form_getTextBoxCaretPosition(id), steps[i].caret) << key;
      EXPECT_EQ(text(id), steps[i].text) << key;
    }
  }
  const std::int32_t field = textField(u"", u"ab\r\ncd");
  form_updateTextField(field, next(), 0, 3, 0, TextArgs{u"X", true});
  EXPECT_EQ(text(field), "ab\rX\ncd");
  form_updateTextField(field, next(), 0, 4, 1, TextArgs{u"", false});
  EXPECT_EQ(text(field), "ab\rXcd");
  form_updateTextField(field, next(), 0, 0, kWholeText, TextArgs{u"ab\r\ncd", true});
  form_updateTextField(field, next(), 0, 2, 1, TextArgs{u"", false});
  EXPECT_EQ(text(field), "ab\ncd");
}

// NUMERIC: the control takes digits only (and no line break) and the filter keeps "-" first;
// the refused characters post nothing. UNEDITABLE refuses everything.
TEST_F(TextEditorTest, ConstraintsRefuseCharactersSilently) {
  const std::int32_t id = textBox(u"-5", kConstraintNumeric);
  select(id, 0, 0);
  type(u"7a\r");  // a number has no line break
  EXPECT_TRUE(events().empty());
  select(id, 1, 1);
  type(u"7");
  EXPECT_EQ(events(), (std::vector<std::string>{changed(kEventTextBoxChanged, id, "-75")}));
  form_setTextBoxConstraints(id, next(), 0, kConstraintDecimal);
  select(id, 3, 3);
  type(u".5.");
  EXPECT_EQ(text(id), "-75.5");
  form_setTextBoxConstraints(id, next(), 0, kConstraintAny | kConstraintUneditable);
  type(u"x");
  press(VK_BACK, 8);
  press(VK_DELETE);
  EXPECT_EQ(text(id), "-75.5");
  form_setTextBoxConstraints(id, next(), 0, kConstraintAny);
  form_setTextBoxMaxSize(id, next(), 0, 6);
  type(u"xy");
  EXPECT_EQ(text(id), "-75.5x");
  form_setTextBoxInputMode(id);
  EXPECT_EQ(text(id), "-75.5x");
}

// PASSWORD: one "*" per character, edits made on the true text, which the class side hears;
// the limit holds; masking goes off and on keeping the text and the selection.
TEST_F(TextEditorTest, PasswordsShowStarsAndKeepTheTrueText) {
  const std::int32_t id = textBox(u"ab", kConstraintPassword, 4);
  EXPECT_EQ(shown(id), "**");
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 0);
  select(id, 2, 2);
  type(u"cde");
  EXPECT_EQ(shown(id), "****");
  EXPECT_EQ(text(id), "abcd");
  EXPECT_EQ(events(), (std::vector<std::string>{changed(kEventTextBoxChanged, id, "abc"),
                                                changed(kEventTextBoxChanged, id, "abcd")}));
  select(id, 1, 1);
  press(VK_BACK, 8);
  press(VK_DELETE);
  EXPECT_EQ(events(), (std::vector<std::string>{changed(kEventTextBoxChanged, id, "bcd"),
                                                changed(kEventTextBoxChanged, id, "cd")}));
  EXPECT_EQ(shown(id), "**");
  type(u"\r");
  EXPECT_EQ(text(id), "cd");
  // The class side heard the typing's four reports: its changes bring nothing back.
  const std::int32_t first = changes + 1;
  form_updateTextBox(id, next(), 4, 2, 0, {u"ef", true});
  EXPECT_EQ(shown(id), "****");
  select(id, 1, 3);
  form_setTextBoxConstraints(id, next(), 0, kConstraintAny);
  EXPECT_EQ(shown(id), "cdef");
  EXPECT_EQ(selection(id), (std::pair<std::uint32_t, std::uint32_t>{1, 3}));
  form_setTextBoxConstraints(id, next(), 0, kConstraintPassword);
  EXPECT_EQ(shown(id), "****");
  EXPECT_EQ(selection(id), (std::pair<std::uint32_t, std::uint32_t>{1, 3}));
  EXPECT_EQ(events(), std::vector<std::string>{});
  // The filter reads the true text, not the stars; read-only takes nothing in.
  form_setTextBoxConstraints(id, next(), 0, kConstraintNumeric | kConstraintPassword);  // "cdef" refused
  EXPECT_EQ(text(id), "");
  form_updateTextBox(id, next(), 0, 0, 0, {u"-5", true});
  EXPECT_EQ(events(), std::vector<std::string>{});
  select(id, 0, 0);
  type(u"7-");
  select(id, 1, 1);
  type(u"7");
  EXPECT_EQ(text(id), "-75");
  form_setTextBoxConstraints(id, next(), 0, kConstraintPassword | kConstraintUneditable);
  type(u"x");
  press(VK_BACK, 8);
  press(VK_DELETE);
  EXPECT_EQ(text(id), "-75");
  EXPECT_EQ(events(), (std::vector<std::string>{changed(kEventTextBoxChanged, id, "-75", first + 4),
                                                changed(kEventTextBoxChanged, id, "-75")}));
}

// A password's surrogate pair is one character: one star, and the caret, Back and Delete
// take it whole; typed as its two units it becomes one star once the low one arrives.
TEST_F(TextEditorTest, APasswordMasksASurrogatePairAsOneCharacter) {
  const std::int32_t id = textBox(u"a\U0001F600b", kConstraintPassword, 10);
  EXPECT_EQ(shown(id), "***");
  select(id, 2, 2);
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 3);
  press(VK_BACK, 8);
  EXPECT_EQ(text(id), "ab");
  EXPECT_EQ(shown(id), "**");
  EXPECT_EQ(selection(id), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
  type(u"\U0001F600");
  EXPECT_EQ(text(id), utf8(u"a\U0001F600b"));
  EXPECT_EQ(shown(id), "***");
  EXPECT_EQ(selection(id), (std::pair<std::uint32_t, std::uint32_t>{2, 2}));
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 3);
  select(id, 1, 1);
  press(VK_DELETE);
  EXPECT_EQ(text(id), "ab");
  const auto heard = static_cast<std::int32_t>(events().size());  // the class side has "ab"
  form_updateTextBox(id, next(), heard, 2, 0, {u"\U0001F600\U0001F600", true});
  EXPECT_EQ(shown(id), "****");
  select(id, 1, 3);  // "b" and the first pair
  type(u"c");
  EXPECT_EQ(text(id), utf8(u"ac\U0001F600"));
  EXPECT_EQ(shown(id), "***");
}

// A password counts the characters the unmasked text shows: a class side's "\r" before a
// line break goes with its break (drawn as nothing, one caret step), so it is one star with
// it, as a pair is; the caret, Back and Delete take the two whole, and masking off and on
// keeps the caret on the same character.
TEST_F(TextEditorTest, APasswordMasksTheCharactersTheUnmaskedTextShows) {
  for (const std::u16string t : {u"a\r\nb", u"\r\n\r\n", u"x\r\r\ny", u"a\nb\r", u"\U0001F600\r\n"}) {
    const std::int32_t id = textBox(t, kConstraintAny, 20);
    std::u16string control;
    onUi([&] { control = getWindowText(editor(id)->getHwnd()); });
    std::size_t steps = 0;
    for (std::size_t p = 0; p < control.size(); p = nextPosition(control, p)) ++steps;
    form_setTextBoxConstraints(id, next(), 0, kConstraintPassword);
    EXPECT_EQ(shown(id), std::string(steps, '*')) << utf8(t);
    EXPECT_EQ(text(id), utf8(t)) << utf8(t);
    EXPECT_TRUE(events().empty()) << utf8(t);
  }
  const std::int32_t id = textBox(u"a\r\nb\r\nc", kConstraintPassword, 20);
  EXPECT_EQ(shown(id), "*****");
  select(id, 2, 2);
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 3);
  press(VK_BACK, 8);
  EXPECT_EQ(text(id), "ab\r\nc");
  EXPECT_EQ(selection(id), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
  press(VK_DELETE);
  EXPECT_EQ(text(id), "a\r\nc");
  EXPECT_EQ(shown(id), "***");
  select(id, 2, 2);  // after the break
  form_setTextBoxConstraints(id, next(), 0, kConstraintAny);
  EXPECT_EQ(form_getTextBoxCaretPosition(id), 3);
  form_setTextBoxConstraints(id, next(), 0, kConstraintPassword);
  EXPECT_EQ(selection(id), (std::pair<std::uint32_t, std::uint32_t>{2, 2}));
}

// The class side edits units: an insert between the halves of a pair and a delete of one
// half are made as asked, in a plain editor as in a password, so the editor's text stays
// the class side's; a pair the edits rejoin is one character again.
TEST_F(TextEditorTest, TheClassSideEditsUnitsInsideAPair) {
  for (const std::int32_t constraints : {kConstraintAny, kConstraintPassword}) {
    const std::int32_t id = textBox(u"a\U0001F600b", constraints, 10);
    form_updateTextBox(id, next(), 0, 2, 0, {u"x", true});
    EXPECT_EQ(text(id), utf8(u"a\xD83Dx\xDE00" u"b")) << constraints;
    form_updateTextBox(id, next(), 0, 2, 2, {u"", false});  // "x" and the low half
    EXPECT_EQ(text(id), utf8(u"a\xD83D" u"b")) << constraints;
    form_updateTextBox(id, next(), 0, 2, 0, {u"\xDE00", true});
    EXPECT_EQ(text(id), utf8(u"a\U0001F600" u"b")) << constraints;
    EXPECT_EQ(shown(id), constraints == kConstraintPassword ? "***" : utf8(u"a\U0001F600" u"b")) << constraints;
    EXPECT_TRUE(events().empty()) << constraints;
  }
}

// The class side keeps its text within the maximum size, counting a line break once; the
// control counts it twice ("\r\n"), and its limit must not cut what the class side inserts.
TEST_F(TextEditorTest, TheControlsLimitCutsNothingTheClassSideInserts) {
  const std::int32_t id = textBox(u"a\nb", 0, 5);
  form_updateTextBox(id, next(), 0, 3, 0, {u"cd", true});
  EXPECT_EQ(text(id), "a\nbcd");
  form_updateTextBox(id, next(), 0, 3, 2, {u"\U0001F600", true});
  EXPECT_EQ(text(id), utf8(u"a\nb\U0001F600"));
  type(u"x");  // the box is full
  EXPECT_EQ(text(id), utf8(u"a\nb\U0001F600"));
  EXPECT_TRUE(events().empty());
}

// A new maximum size reaches the editor as one message that also cuts its text, as the class
// side cuts its own: no character typed around it is held to the old size, and what the user
// typed before it (its report still on the way to the class side) stays where it falls
// within the new size, reported again under the new size's number. Plain, masked, and with
// a line break counted once.
TEST_F(TextEditorTest, ANewMaximumSizeCutsTheTextInTheSameMessage) {
  struct Case {
    std::u16string text;
    std::int32_t constraints;
    std::uint32_t caret;  // in the control
    std::int32_t maxSize;
    std::u16string cut;    // "X" typed at the caret, then the new size
    std::u16string typed;  // "yz" typed after it
  };
  const Case cases[] = {
      {u"abcdefghij", kConstraintAny, 2, 5, u"abXcd", u"abXcd"},
      {u"abcdefghij", kConstraintPassword, 2, 5, u"abXcd", u"abXcd"},
      {u"a\nbcdefgh", kConstraintAny, 3, 4, u"a\nXb", u"a\nXb"},
      {u"abc", kConstraintAny, 2, 5, u"abXc", u"abXyc"},  // nothing to cut: room for one more
      // a cut between a pair's halves keeps the high one, as the class side's cut of units
      {u"a\U0001F600bcd", kConstraintAny, 0, 3, u"Xa\xD83D", u"Xa\xD83D"},
      {u"a\U0001F600bcd", kConstraintPassword, 0, 3, u"Xa\xD83D", u"Xa\xD83D"},
      {u"a\U0001F600bcd", kConstraintAny, 0, 4, u"Xa\U0001F600", u"Xa\U0001F600"},
      {u"abc", kConstraintAny, 3, 1, u"a", u"a"},
  };
  for (const Case& c : cases) {
    const std::int32_t id = textBox(c.text, c.constraints, 20);
    select(id, c.caret, c.caret);
    type(u"X");
    ASSERT_EQ(events().size(), 1u);
    form_setTextBoxMaxSize(id, next(), 0, c.maxSize);
    EXPECT_EQ(text(id), utf8(c.cut)) << utf8(c.text) << " " << c.maxSize;
    // Reported unless the typing went with the cut and the class side's cut is the same.
    const bool same = c.cut == c.text.substr(0, static_cast<std::size_t>(c.maxSize));
    EXPECT_EQ(events(), same ? std::vector<std::string>{}
                             : std::vector<std::string>{changed(kEventTextBoxChanged, id, utf8(c.cut))});
    type(u"yz");
    EXPECT_EQ(text(id), utf8(c.typed)) << utf8(c.text) << " " << c.maxSize;
  }
}

// Constraints that refused the text empty it in the same message, so the next character
// typed meets the new filter on the empty text; the class side emptied its own.
TEST_F(TextEditorTest, ConstraintsThatRefuseTheTextEmptyItInTheSameMessage) {
  const std::int32_t id = textBox(u"ab");
  form_setTextBoxConstraints(id, next(), 0, kConstraintNumeric);
  EXPECT_EQ(text(id), "");
  EXPECT_TRUE(events().empty());
  type(u"x5");
  EXPECT_EQ(text(id), "5");
}

// New constraints or a new maximum size that find the user's typing on its way: the editor
// judges its own text as the class side judged its own (a cut past the size, a text the
// constraints refuse emptied) and reports the result under the change's number; with
// nothing typed the class side made the same change, and nothing is reported.
TEST_F(TextEditorTest, ChangesOfWhatTheTextTakesJudgeTheTextTypedOnItsWay) {
  struct Case {
    std::u16string text;
    std::int32_t constraints;
    std::uint32_t caret;
    std::u16string typed;
    bool maxSize;        // else constraints
    std::int32_t value;  // the new maximum size or constraints
    std::string after;
    bool reported;       // the class side's own result differs: the editor's goes back
  };
  const Case cases[] = {
      {u"12", kConstraintAny, 2, u"a", false, kConstraintNumeric, "", true},
      {u"12", kConstraintPassword, 2, u"a", false, kConstraintNumeric | kConstraintPassword, "", true},
      {u"1.5", kConstraintAny, 3, u".", false, kConstraintDecimal, "", true},
      {u"-", kConstraintAny, 1, u"5", false, kConstraintNumeric, "-5", true},
      {u"ab", kConstraintAny, 2, u"\b\b5", false, kConstraintNumeric, "5", true},
      {u"12", kConstraintAny, 2, u"a", false, kConstraintPhone, "12a", true},
      {u"ab", kConstraintAny, 2, u"", false, kConstraintNumeric, "", false},
      // a cut the constraints refuse ("-" of "-12") is emptied
      {u"12", kConstraintDecimal, 0, u"-", true, 1, "", true},
      {u"12", kConstraintNumeric | kConstraintPassword, 0, u"-", true, 1, "", true},
      {u"15", kConstraintDecimal, 0, u"-.", true, 2, "", true},
      {u"1.5", kConstraintDecimal, 3, u"2", true, 2, "1.", false},
      {u"12", kConstraintNumeric, 2, u"3", true, 1, "1", false},
  };
  for (const Case& c : cases) {
    const std::int32_t id = textBox(c.text, c.constraints, 20);
    select(id, c.caret, c.caret);
    type(c.typed);
    events();
    if (c.maxSize) {
      form_setTextBoxMaxSize(id, next(), 0, c.value);
    } else {
      form_setTextBoxConstraints(id, next(), 0, c.value);
    }
    EXPECT_EQ(text(id), c.after) << utf8(c.text) << " + " << utf8(c.typed);
    const std::vector<std::string> reported =
        c.reported ? std::vector<std::string>{changed(kEventTextBoxChanged, id, c.after)} : std::vector<std::string>{};
    EXPECT_EQ(events(), reported) << utf8(c.text) << " + " << utf8(c.typed);
  }
}

// The class side of one text box as it keeps its text: its own changes, each sent under the
// next number, and the editor's reports, dropped when older than its latest change.
struct ClassSide {
  std::u16string text;
  std::int32_t change = 0;
  std::int32_t heard = 0;  // reports under change taken
  void take(const std::vector<std::string>& reports) {
    for (const std::string& r : reports) {
      const std::size_t s = r.find(" s:");
      const std::size_t n = r.rfind(' ', s - 1);
      if (std::stoi(r.substr(n + 1, s - n - 1)) != change) continue;
      ++heard;
      text.clear();
      for (const char c : r.substr(s + 3)) text += static_cast<char16_t>(c);  // ASCII
    }
  }
  // The reports heard, which the next change tells the editor; its count starts again.
  std::int32_t hear() { return std::exchange(heard, 0); }
};

// The class side changes the text while a report of the user's typing is on its way to it:
// whether that report arrives after the change (and is dropped) or before it, both sides
// end with the same text, the typed characters the change kept included, and typing goes on
// from there. setMaxSize twice in a row: a larger size after a cut must not let the old,
// longer report back in.
TEST_F(TextEditorTest, AClassSideChangeOverTypingOnItsWayEndsBothSidesEqual) {
  using Change = std::function<void(ClassSide&, std::int32_t id)>;
  struct Case {
    const char* name;
    std::u16string text;  // at most 5 units
    std::int32_t constraints;
    std::u16string typed;  // at the end
    Change change;
    std::string after;
  };
  const Change toNumeric = [this](ClassSide& k, std::int32_t id) {
    if (k.text.find_first_not_of(u"0123456789") != std::u16string::npos) k.text.clear();
    form_setTextBoxConstraints(id, k.change = next(), k.hear(), kConstraintNumeric);
  };
  const Case cases[] = {
      {"setString", u"ab", kConstraintAny, u"c",
       [this](ClassSide& k, std::int32_t id) {
         k.text = u"xy";
         form_updateTextBox(id, k.change = next(), k.hear(), 0, kWholeText, {k.text, true});
       },
       "xy"},
      {"insert", u"ab", kConstraintAny, u"c",
       [this](ClassSide& k, std::int32_t id) {
         k.text.insert(0, u"X");
         form_updateTextBox(id, k.change = next(), k.hear(), 0, 0, {u"X", true});
       },
       "Xabc"},
      {"insert into a password", u"ab", kConstraintPassword, u"c",
       [this](ClassSide& k, std::int32_t id) {
         k.text.insert(1, u"X");
         form_updateTextBox(id, k.change = next(), k.hear(), 1, 0, {u"X", true});
       },
       "aXbc"},
      {"delete", u"ab", kConstraintAny, u"c",
       [this](ClassSide& k, std::int32_t id) {
         k.text.erase(0, 1);
         form_updateTextBox(id, k.change = next(), k.hear(), 0, 1, {u"", false});
       },
       "bc"},
      {"setMaxSize twice", u"abc", kConstraintAny, u"de",
       [this](ClassSide& k, std::int32_t id) {
         k.text.resize(std::min<std::size_t>(k.text.size(), 4));
         form_setTextBoxMaxSize(id, k.change = next(), k.hear(), 4);
         form_setTextBoxMaxSize(id, k.change = next(), k.hear(), 5);
       },
       "abcd"},
      {"setConstraints taking the typing", u"12", kConstraintAny, u"3", toNumeric, "123"},
      {"setConstraints refusing the typing", u"12", kConstraintAny, u"a", toNumeric, ""},
  };
  for (const bool reportFirst : {false, true}) {
    for (const Case& c : cases) {
      const std::int32_t id = textBox(c.text, c.constraints, 5);
      ClassSide k{c.text, changes};
      select(id, static_cast<std::uint32_t>(c.text.size()), static_cast<std::uint32_t>(c.text.size()));
      type(c.typed);
      const std::vector<std::string> typing = events();
      if (reportFirst) k.take(typing);
      c.change(k, id);
      if (!reportFirst) k.take(typing);
      const std::vector<std::string> reports = events();
      k.take(reports);
      const std::string what = std::string(c.name) + (reportFirst ? ", the report first" : "");
      if (reportFirst) EXPECT_EQ(reports, std::vector<std::string>{}) << what << ": the class side has it all";
      EXPECT_EQ(text(id), c.after) << what;
      EXPECT_EQ(utf8(k.text), c.after) << what;
      type(u"z");
      k.take(events());
      EXPECT_EQ(utf8(k.text), text(id)) << what << ", typing on";
    }
  }
}

// The class side's positions are in its own text: an edit made while the user's typing is on
// its way lands in the editor where it falls among the class side's characters, and the
// typed characters stay where they were typed, moved by the edit. An insert at the typed
// place goes before them, a delete that starts there after them; one around them takes them.
// A plain text and a password alike; the class side takes the editor's report of the result.
TEST_F(TextEditorTest, AClassSideEditKeepsTheTypingOnItsWayWhereItWasTyped) {
  struct Case {
    std::int32_t position;
    std::int32_t count;
    std::u16string inserted;
    std::string after;  // "abcd" with "X" typed after "ab"
  };
  const Case cases[] = {
      {0, 0, u"Y", "YabXcd"}, {1, 0, u"Y", "aYbXcd"}, {2, 0, u"Y", "abYXcd"}, {3, 0, u"Y", "abXcYd"},
      {4, 0, u"Y", "abXcdY"}, {1, 1, u"", "aXcd"},    {2, 1, u"", "abXd"},    {2, 2, u"YZ", "abXYZ"},
      {0, 2, u"Y", "YXcd"},   {1, 2, u"", "ad"},
  };
  for (const std::int32_t constraints : {kConstraintAny, kConstraintPassword}) {
    for (const Case& c : cases) {
      const std::int32_t id = textBox(u"abcd", constraints, 10);
      ClassSide k{u"abcd", changes};
      select(id, 2, 2);
      type(u"X");
      k.text.replace(static_cast<std::size_t>(c.position), static_cast<std::size_t>(c.count), c.inserted);
      form_updateTextBox(id, k.change = next(), k.hear(), c.position, c.count, {c.inserted, !c.inserted.empty()});
      k.take(events());
      const std::string what = std::to_string(c.position) + " " + std::to_string(c.count) + " " +
                               utf8(c.inserted) + (constraints == kConstraintPassword ? ", password" : "");
      EXPECT_EQ(text(id), c.after) << what;
      EXPECT_EQ(utf8(k.text), c.after) << what;
    }
  }
}

// After typing, a change the class side made with every report of it heard is reported by
// nobody; with part of them heard, its positions are in the text of the last one heard and
// only the result goes back. A report the constraints refused counts as heard and leaves the
// class side its last valid text.
TEST_F(TextEditorTest, AChangeReportsOnlyWhatTheClassSideLacks) {
  const std::int32_t id = textBox(u"ab", kConstraintAny, 10);
  select(id, 2, 2);
  type(u"cd");
  EXPECT_EQ(events().size(), 2u);
  form_updateTextBox(id, next(), 2, 0, 0, {u"X", true});
  form_setTextBoxMaxSize(id, next(), 0, 4);
  form_setTextBoxConstraints(id, next(), 0, kConstraintAny | kConstraintPassword);
  form_updateTextBox(id, next(), 0, 0, 1, {u"", false});
  EXPECT_EQ(text(id), "abc");
  EXPECT_EQ(events(), std::vector<std::string>{});

  const std::int32_t second = textBox(u"ab", kConstraintAny, 10);
  select(second, 2, 2);
  type(u"cd");  // "abc" heard, "abcd" on its way
  events();
  form_updateTextBox(second, next(), 1, 3, 0, {u"Y", true});
  EXPECT_EQ(text(second), "abcYd");
  EXPECT_EQ(events(), std::vector<std::string>{changed(kEventTextBoxChanged, second, "abcYd")});

  const std::int32_t number = textBox(u"1", kConstraintDecimal, 10);
  select(number, 1, 1);
  type(u"..");  // "1." taken, the second "." refused at the filter
  select(number, 0, 0);
  type(u"-");   // "-1." taken
  press(VK_DELETE);  // "-." refused by the class side, which keeps "-1."
  EXPECT_EQ(text(number), "-.");
  form_updateTextBox(number, next(), 3, 3, 0, {u"5", true});  // "-1.5" there
  EXPECT_EQ(text(number), "-.5");
  EXPECT_EQ(events().back(), changed(kEventTextBoxChanged, number, "-.5"));
}

// A busy class side and a fast typist: typing, Back and Delete at random places, and the class
// side's inserts, deletes, new texts, maximum sizes and constraints (a password on and off,
// NUMERIC refusing what it cannot take), each made having heard a random part of the reports
// on their way, some of them counted to the editor between changes. Whatever the order, once every report has arrived and the class side changed
// once more, both sides hold one text.
TEST_F(TextEditorTest, ABusyClassSideAndATypistEndWithOneText) {
  struct Side {  // TextContent as it keeps its text, the constraints' refusal included
    std::u16string text;
    std::int32_t change = 0;
    std::int32_t heard = 0;
    bool numeric = false;
    static bool isNumeric(const std::u16string& t) {
      if (t.empty()) return true;
      const std::size_t start = t[0] == u'-' ? 1 : 0;
      return start < t.size() && t.find_first_not_of(u"0123456789", start) == std::u16string::npos;
    }
    void take(const std::string& r) {
      const std::size_t s = r.find(" s:");
      const std::size_t n = r.rfind(' ', s - 1);
      if (std::stoi(r.substr(n + 1, s - n - 1)) != change) return;
      ++heard;
      std::u16string t;
      for (const char c : r.substr(s + 3)) t += static_cast<char16_t>(c);  // ASCII
      if (!numeric || isNumeric(t)) text = t;
    }
  };
  std::mt19937 random(7);
  const auto below = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(random() % n); };
  const std::u16string typable = u"ab1-\r\b\x7f";
  const std::u16string insertable[] = {u"X", u"\r\n", u"Y\n", u"\r", u"12"};
  for (int round = 0; round < 40; ++round) {
    std::int32_t constraints = round % 2 == 0 ? kConstraintAny : kConstraintPassword;
    std::int32_t maxSize = 12;
    const std::int32_t id = textBox(u"ab\ncd", constraints, maxSize);
    Side k{u"ab\ncd", changes};
    std::deque<std::string> onItsWay;
    std::string steps;
    for (int step = 0; step < 30; ++step) {
      for (int key = static_cast<int>(below(4)); key > 0; --key) {
        // A caret at a class-side character of the editor's text, as the control counts it.
        std::u16string now;
        onUi([&] { now = editor(id)->text(); });
        std::size_t at = below(now.size() + 1);
        if (at > 0 && at < now.size() && now[at - 1] == u'\r' && now[at] == u'\n') --at;
        std::size_t position = 0;
        for (std::size_t i = 0; i < at; ++i) {
          const bool pair = now[i] == u'\r' && i + 1 < now.size() && now[i + 1] == u'\n';
          if ((constraints & kConstraintPassword) != 0 && pair) continue;
          position += (constraints & kConstraintPassword) == 0 && now[i] == u'\n' ? 2 : 1;
        }
        select(id, static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(position));
        const char16_t c = typable[below(typable.size())];
        steps += " @" + std::to_string(at) + (c == u'\r' ? "<enter>" : c == 8 ? "<back>" : c == 127 ? "<del>"
                                                                                             : utf8(std::u16string(1, c)));
        if (c == 127) {
          press(VK_DELETE);
        } else if (c == u'\r') {
          press(VK_RETURN, 13);
        } else if (c == 8) {
          press(VK_BACK, 8);
        } else {
          type(std::u16string(1, c));
        }
      }
      for (const std::string& e : events()) onItsWay.push_back(e);
      for (std::size_t heard = below(onItsWay.size() + 1); heard > 0; --heard) {
        k.take(onItsWay.front());
        onItsWay.pop_front();
      }
      if (below(3) == 0) {
        steps += " heard(" + std::to_string(k.heard) + ")";
        form_textBoxHeard(id, k.change, std::exchange(k.heard, 0));
      }
      const std::size_t size = k.text.size();
      switch (below(6)) {
        case 0: {
          const std::u16string& s = insertable[below(std::size(insertable))];
          if (size + s.size() > static_cast<std::size_t>(maxSize) || (k.numeric && !Side::isNumeric(k.text + s))) break;
          const std::size_t at = below(size + 1);
          if (k.numeric && !Side::isNumeric(std::u16string(k.text).insert(at, s))) break;
          k.text.insert(at, s);
          steps += " insert(" + std::to_string(at) + "," + utf8(s) + ")";
          form_updateTextBox(id, k.change = next(), std::exchange(k.heard, 0), static_cast<std::int32_t>(at), 0,
                             {s, true});
          break;
        }
        case 1: {
          const std::size_t at = below(size + 1);
          const std::size_t count = below(size - at + 1);
          if (k.numeric && !Side::isNumeric(std::u16string(k.text).erase(at, count))) break;
          k.text.erase(at, count);
          steps += " delete(" + std::to_string(at) + "," + std::to_string(count) + ")";
          form_updateTextBox(id, k.change = next(), std::exchange(k.heard, 0), static_cast<std::int32_t>(at),
                             static_cast<std::int32_t>(count), {u"", false});
          break;
        }
        case 2:
          if (maxSize < 5) break;
          k.text = k.numeric ? u"-3" : u"ab\r\nc";
          steps += " setString";
          form_updateTextBox(id, k.change = next(), std::exchange(k.heard, 0), 0, kWholeText, {k.text, true});
          break;
        case 3:
          maxSize = 3 + static_cast<std::int32_t>(below(10));
          if (k.text.size() > static_cast<std::size_t>(maxSize)) k.text.resize(static_cast<std::size_t>(maxSize));
          if (k.numeric && !Side::isNumeric(k.text)) k.text.clear();
          steps += " setMaxSize(" + std::to_string(maxSize) + ")";
          form_setTextBoxMaxSize(id, k.change = next(), std::exchange(k.heard, 0), maxSize);
          break;
        case 4:
          constraints ^= kConstraintPassword;
          steps += " password";
          form_setTextBoxConstraints(id, k.change = next(), std::exchange(k.heard, 0), constraints);
          break;
        default:
          if (below(3) != 0) break;
          k.numeric = !k.numeric;
          constraints = (constraints & kConstraintPassword) | (k.numeric ? kConstraintNumeric : kConstraintAny);
          if (k.numeric && !Side::isNumeric(k.text)) k.text.clear();
          steps += k.numeric ? " numeric" : " any";
          form_setTextBoxConstraints(id, k.change = next(), std::exchange(k.heard, 0), constraints);
          break;
      }
    }
    // Every report arrived; a text the constraints refused waits for the class side's next
    // change, which holds the editor's text to them.
    for (const std::string& e : events()) onItsWay.push_back(e);
    for (const std::string& e : onItsWay) k.take(e);
    form_setTextBoxMaxSize(id, k.change = next(), std::exchange(k.heard, 0), maxSize);
    for (const std::string& e : events()) k.take(e);
    ASSERT_EQ(utf8(k.text), text(id)) << "round " << round << ":" << steps;
  }
}

// Typing on its way at two places comes back after a change as one report with an edit per
// place. A further edit the class side makes before hearing it, among the typing, changes
// exactly the characters it names: an insert takes nothing, and a delete that starts or ends
// between the two places takes no typed character outside its range.
TEST_F(TextEditorTest, AnEditAmongTypingAtTwoPlacesTakesWhatItNames) {
  struct Case {
    std::int32_t position;  // in "Qabcd", the class side's text
    std::int32_t count;
    std::u16string inserted;
    std::string after;  // "QaXbcdY" in the editor
  };
  const Case cases[] = {
      {3, 0, u"Z", "QaXbZcdY"}, {2, 2, u"", "QaXdY"}, {2, 3, u"", "QaXY"}, {3, 2, u"", "QaXbY"},
      {1, 3, u"", "QdY"},       {0, 2, u"", "XbcdY"}, {2, 3, u"Z", "QaXZY"}, {1, 4, u"", "QY"},
  };
  for (const std::int32_t constraints : {kConstraintAny, kConstraintPassword}) {
    for (const Case& c : cases) {
      const std::int32_t id = textBox(u"abcd", constraints, 20);
      ClassSide k{u"abcd", changes};
      select(id, 1, 1);
      type(u"X");
      select(id, 5, 5);
      type(u"Y");  // "aXbcdY", neither report heard
      events();
      k.text.insert(0, u"Q");
      form_updateTextBox(id, k.change = next(), k.hear(), 0, 0, {u"Q", true});
      ASSERT_EQ(text(id), "QaXbcdY");
      const std::vector<std::string> result = events();  // not heard yet
      k.text.replace(static_cast<std::size_t>(c.position), static_cast<std::size_t>(c.count), c.inserted);
      form_updateTextBox(id, k.change = next(), k.hear(), c.position, c.count, {c.inserted, !c.inserted.empty()});
      k.take(result);
      k.take(events());
      const std::string what = std::to_string(c.position) + " " + std::to_string(c.count) + " " +
                               utf8(c.inserted) + (constraints == kConstraintPassword ? ", password" : "");
      EXPECT_EQ(text(id), c.after) << what;
      EXPECT_EQ(utf8(k.text), c.after) << what;
    }
  }
}

// The class side tells the editor how many reports it heard between its changes: the editor
// drops their edits, so the next change's positions are in the text those reports brought
// and a long typing keeps nothing the class side has. Reports heard and refused by the
// constraints stay as one edit.
TEST_F(TextEditorTest, TheEditorKeepsOnlyTheTypingTheClassSideLacks) {
  const std::int32_t id = textBox(u"abcd", kConstraintAny, 400);
  ClassSide k{u"abcd", changes};
  const auto kept = [&](std::int32_t box) {
    std::size_t n = 0;
    onUi([&] { n = editor(box)->typingKept(); });
    return n;
  };
  select(id, 2, 2);
  type(u"X");
  k.take(events());
  form_textBoxHeard(id, k.change, k.hear());
  EXPECT_EQ(kept(id), 0u);
  k.text.insert(3, u"Y");
  form_updateTextBox(id, k.change = next(), k.hear(), 3, 0, {u"Y", true});
  EXPECT_EQ(text(id), "abXYcd");
  EXPECT_EQ(events(), std::vector<std::string>{});
  for (int round = 0; round < 10; ++round) {
    type(u"0123456789");
    k.take(events());
    form_textBoxHeard(id, k.change, k.hear());
    EXPECT_EQ(kept(id), 0u) << round;
  }
  EXPECT_EQ(utf8(k.text), text(id));

  const std::int32_t number = textBox(u"", kConstraintDecimal, 10);
  type(u"-...");  // "-", "-.", "-", "-.", "-", "-.": each refused by the class side
  EXPECT_EQ(events().size(), 6u);
  form_textBoxHeard(number, changes, 6);
  EXPECT_EQ(kept(number), 1u);
  type(u"5");  // "-.5" taken
  EXPECT_EQ(events().size(), 1u);
  form_textBoxHeard(number, changes, 1);
  EXPECT_EQ(kept(number), 0u);
  form_updateTextBox(number, next(), 0, 3, 0, {u"0", true});
  EXPECT_EQ(text(number), "-.50");
  EXPECT_EQ(events(), std::vector<std::string>{});
}

// The user's typing counts a line break once too: a box or a field whose text holds line
// breaks takes characters up to its maximum size, Enter and the keypad included, and no more.
TEST_F(TextEditorTest, TypingFillsTheMaximumSizeWhateverTheLineBreaks) {
  for (const bool box : {true, false}) {
    form_resetScreen();
    if (!box) form_setDisplayable(3, kFormScreen);
    const std::int32_t id = box ? textBox(u"a\nb", 0, 6) : textField(u"", u"a\nb", 0, 6);
    select(id, 4, 4);  // the end: "a\r\nb" in the control
    type(u"c");
    keypad(u"2");  // "a", still pending
    press(VK_RETURN, 13);
    EXPECT_EQ(text(id), "a\nbca\n") << box;
    type(u"xy");  // full
    EXPECT_EQ(text(id), "a\nbca\n") << box;
  }
}

// A pair is typed as its two halves: at the maximum size it goes in whole or not at all, so
// the text never keeps a lone half (a high half with room for itself alone, a low half whose
// high one was refused). The same in a password, with a selection replaced, and with a
// line break in the text.
TEST_F(TextEditorTest, ATypedPairAtTheMaximumSizeGoesInWholeOrNotAtAll) {
  struct Case {
    std::u16string text;
    std::int32_t constraints;
    std::int32_t maxSize;
    std::uint32_t start, end;  // the control's selection
    std::u16string after;
  };
  const Case cases[] = {
      {u"abcd", kConstraintAny, 5, 4, 4, u"abcd"},                    // room for one unit
      {u"abcd", kConstraintAny, 6, 4, 4, u"abcd\U0001F600"},          // room for the pair
      {u"a\nb", kConstraintAny, 4, 4, 4, u"a\nb"},                    // "a\r\nb": room for one
      {u"abcd", kConstraintAny, 4, 3, 4, u"abcd"},                    // "d" selected
      {u"abcd", kConstraintPassword, 5, 4, 4, u"abcd"},
      {u"abcd", kConstraintPassword, 4, 3, 4, u"abcd"},
      {u"abcd", kConstraintPassword, 5, 3, 4, u"abc\U0001F600"},
  };
  for (const Case& c : cases) {
    const std::int32_t id = textBox(c.text, c.constraints, c.maxSize);
    select(id, c.start, c.end);
    type(u"\U0001F600");
    EXPECT_EQ(text(id), utf8(c.after)) << utf8(c.text) << " " << c.maxSize << " " << c.constraints;
  }
  // A low half alone joins nothing: it is refused, short of the maximum size too.
  const std::int32_t id = textBox(u"ab", kConstraintAny, 10);
  select(id, 2, 2);
  type(u"\xDE00");
  EXPECT_EQ(text(id), "ab");
}

// The keypad types letters by multi-tap on the window system's clock: the same key within a
// second takes the next letter of its series, a pause or another key keeps the letter.
TEST_F(TextEditorTest, TheKeypadTypesLettersByMultiTap) {
  platform::enter_manual_time();
  const std::int32_t id = textBox(u"");
  const auto pause = [&] {
    platform::advance_time_us(kMultiTapMs * 1000 + 1000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (selection(id).first != selection(id).second && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
  };
  keypad(u"44");
  EXPECT_EQ(text(id), "h");
  EXPECT_EQ(selection(id), (std::pair<std::uint32_t, std::uint32_t>{0, 1}));  // pending
  keypad(u"33555");
  pause();
  keypad(u"555666");
  pause();
  EXPECT_EQ(text(id), "hello");
  keypad(u"022222");  // the series goes round
  EXPECT_EQ(text(id), "hello a");
  type(u"!");        // a typed character keeps the pending letter
  EXPECT_EQ(text(id), "hello a!");
  const std::vector<std::string> got = events();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), changed(kEventTextBoxChanged, id, "hello a!"));
  form_setTextBoxConstraints(id, next(), 0, kConstraintNumeric);
  form_setTextBoxConstraints(id, next(), 0, kConstraintPhone);
  form_updateTextBox(id, next(), 0, 0, 8, {u"", false});
  keypad(u"555");
  EXPECT_EQ(text(id), "555");
}

// A text field: in the form's column under its label, the focus when no item has it, its
// changes posted as its own events; Enter never fires its default command.
TEST_F(TextEditorTest, TextFieldsTakeTheFocusAndPostTheirOwnEvents) {
  form_setDisplayable(3, kFormScreen);
  const std::int32_t name = textField(u"Name", u"Ann");
  const std::int32_t pin = textField(u"PIN", u"", kConstraintNumeric | kConstraintPassword, 4);
  Hwnd nameWindow = kNoWindow;
  Hwnd pinWindow = kNoWindow;
  onUi([&] {
    nameWindow = editor(name)->getHwnd();
    pinWindow = editor(pin)->getHwnd();
  });
  EXPECT_EQ(getFocus(), nameWindow);
  EXPECT_EQ(getClassName(nameWindow), "NativeTextField");
  const CommandEntry ok{u"OK", u"OK", 4, 1, 200};
  form_setDefaultItemCommand(name, &ok);
  type(u"e\r");
  EXPECT_EQ(events(), (std::vector<std::string>{changed(kEventTextFieldChanged, name, "Anne"),
                                                changed(kEventTextFieldChanged, name, "Anne\n")}));
  const Rect r = getWindowRect(pinWindow);
  injectPointer(PointerAction::down, {r.left + 5, r.top + 5});
  injectPointer(PointerAction::up, {r.left + 5, r.top + 5});
  drain();
  EXPECT_EQ(getFocus(), pinWindow);
  type(u"12x34");
  EXPECT_EQ(shown(pin), "****");
  EXPECT_EQ(events().back(), changed(kEventTextFieldChanged, pin, "1234"));
  EXPECT_EQ(form_getTextFieldCaretPosition(pin), 4);
  form_commitItem(pin);  // nothing new to report
  EXPECT_TRUE(events().empty());
}

// Enter types a line break only where the text can hold one. There a field grows to show
// the lines around the break, the items below moving with it, and shrinks again; a one-line
// field (digits, a phone number, a password, a read-only text) keeps its text and fires its
// default command, as Enter does on every item.
TEST_F(TextEditorTest, EnterBreaksLinesOnlyWhereTheTextHoldsThem) {
  form_setDisplayable(3, kFormScreen);
  const std::int32_t name = textField(u"Name", u"");
  const std::int32_t below = textField(u"Town", u"");
  Hwnd nameWindow = kNoWindow;
  Hwnd belowWindow = kNoWindow;
  onUi([&] {
    nameWindow = editor(name)->getHwnd();
    belowWindow = editor(below)->getHwnd();
  });
  const auto height = [](Hwnd w) { return getWindowRect(w).height(); };
  const std::int32_t belowTop = getWindowRect(belowWindow).top;
  EXPECT_EQ(height(nameWindow), NativeTextField::kLineFieldHeight);
  type(u"tester\r");
  EXPECT_EQ(events().back(), changed(kEventTextFieldChanged, name, "tester\n"));
  const std::int32_t line = height(nameWindow) - NativeTextField::kLineFieldHeight;
  EXPECT_GE(line, 14);
  EXPECT_EQ(sendMessage(nameWindow, EM_GETFIRSTVISIBLELINE, 0, 0), 0);  // "tester" in sight
  EXPECT_EQ(getWindowRect(belowWindow).top, belowTop + line);
  press(VK_BACK, 8);
  EXPECT_EQ(height(nameWindow), NativeTextField::kLineFieldHeight);
  EXPECT_EQ(getWindowRect(belowWindow).top, belowTop);
  form_updateTextField(name, next(), 0, 0, 6, {u"a\nb\nc", true});  // the class side's lines too
  EXPECT_EQ(height(nameWindow), NativeTextField::kLineFieldHeight + 2 * line);
  // Never beyond the form's view: a longer text scrolls inside the field.
  std::u16string many;
  for (int i = 0; i < 40; ++i) many += u"line\n";
  form_updateTextField(name, next(), 0, 0, 5, {many, true});
  Rect view;
  onUi([&] { view = getClientRect(getParent(nameWindow)); });
  EXPECT_EQ(height(nameWindow), view.height() - 10);
  EXPECT_GT(sendMessage(nameWindow, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  takeEvents();

  const CommandEntry ok{u"OK", u"OK", 4, 1, 200};
  struct OneLine {
    const char* what;
    std::int32_t constraints;
    std::u16string text;
  };
  for (const OneLine& c : {OneLine{"numeric", kConstraintNumeric, u"12"}, OneLine{"decimal", kConstraintDecimal, u"1.5"},
                           OneLine{"phone", kConstraintPhone, u"+44 1"}, OneLine{"password", kConstraintPassword, u"pw"},
                           OneLine{"read-only", kConstraintUneditable, u"fixed"}}) {
    SCOPED_TRACE(c.what);
    form_resetScreen();
    form_setDisplayable(4, kFormScreen);
    const std::int32_t id = textField(u"", c.text, c.constraints);
    form_setDefaultItemCommand(id, &ok);
    takeEvents();
    type(u"\r");
    EXPECT_EQ(text(id), utf8(c.text));
    EXPECT_EQ(events(), std::vector<std::string>{"0: 2 " + std::to_string(id) + " 200"});
    Hwnd w = kNoWindow;
    onUi([&] { w = editor(id)->getHwnd(); });
    EXPECT_EQ(height(w), NativeTextField::kLineFieldHeight);
  }
}

TEST_F(TextEditorTest, Goldens) {
  // A form of text fields: plain with the caret, a password, an uneditable one.
  form_setDisplayable(3, kFormScreen);
  textField(u"Name", u"Ann Lee");
  textField(u"Password", u"secret", kConstraintPassword);
  textField(u"Fixed", u"cannot change", kConstraintUneditable);
  textField(u"Empty", u"");
  settle();
  window::testing::expectScreenMatchesGolden("text_fields");
  form_resetScreen();
  // A field of two lines, typed with Enter: both in sight, the field below moved down.
  form_setDisplayable(4, kFormScreen);
  textField(u"Address", u"12 High Street");
  textField(u"Town", u"Leeds");
  type(u"\rFlat 3");
  settle();
  window::testing::expectScreenMatchesGolden("text_field_lines");
  form_resetScreen();
  // A text box scrolled to the end of a long text, the caret there.
  std::u16string longText;
  for (int i = 1; i <= 30; ++i) longText += u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\n";
  longText += u"The end: caf\u00e9, \u0142\u00f3d\u017a, \u0436\u0443\u043a";
  const std::int32_t box = textBox(longText);
  settle();
  window::testing::expectScreenMatchesGolden("text_box_scrolled");
  Hwnd w = kNoWindow;
  onUi([&] { w = editor(box)->getHwnd(); });
  EXPECT_GT(sendMessage(w, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  form_resetScreen();
  // The screen turned: a text box over the wider form window, its text wrapped.
  ASSERT_TRUE(screen().configure(240, 320, 90));
  onUi([&] {
    moveWindow(main_, 0, 26, 320, 188, true);
    placeFormWindow();
  });
  textBox(u"Typed on a turned screen, the words wrap at the wider edge of the box.");
  settle();
  window::testing::expectScreenMatchesGolden("text_box_rotated");
  form_resetScreen();
  ASSERT_TRUE(screen().configure(240, 320, 0));
  onUi([&] {
    moveWindow(main_, 0, 26, 240, 268, true);
    placeFormWindow();
  });
}

}  // namespace
}  // namespace brevanic::forms
