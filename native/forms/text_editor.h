// The native text editor: a MIDP TextBox (a whole screen) or TextField (a form item) shown as
// an edit control (window/edit_control.h) under a window class of its own that superclasses
// it, with the MIDP input constraints kept on top of the control.
//
// - Constraints: the low 16 bits are the type (ANY, EMAILADDR, NUMERIC, PHONENUMBER, URL,
//   DECIMAL); of the modifiers PASSWORD and UNEDITABLE take effect, the others are kept and
//   ignored. NUMERIC gives the control its digits-only style, UNEDITABLE makes it read-only.
//   Typed characters are filtered by acceptChar for NUMERIC, PHONENUMBER and DECIMAL.
// - PASSWORD: the true text is kept apart and the control shows one "*" per character the
//   unmasked text shows (a surrogate pair is one, and so is a "\r" before a line break with
//   its break); all edits are made on the true text, a character at a time, and shown
//   masked again.
// - The class side numbers a line break as one character ("\n") where the control has two
//   ("\r\n"): texts and positions are converted both ways, so the class side's positions
//   mean the same characters in the control. Every "\n" of the class side is a break of its
//   own, a "\r" before it included (the control shows "\r\r\n"), so both sides hold the same
//   units and a maximum size cuts them at the same place. The class side edits units: a replacement
//   that starts or ends between the halves of a pair is made as asked (the control's
//   selection takes the pair whole, the halves outside the range are put back), and the
//   control's limit, which counts "\r\n" twice, cuts nothing of it. The user's typing is
//   held to the maximum size with a line break counted once as well, and a pair typed as its
//   two halves goes in whole or not at all: a high half needs room for both, a low half goes
//   in only after a high one.
// - Every change the user makes is reported to the class side with the whole text (line
//   breaks as "\n"): native-form event 8 for a text box, 13 for a text field. Only changes
//   are reported: a refused character, a caret movement, or a text the class side set
//   itself reports nothing. Nothing is sent to the main window: the post wakes the VM.
// - Every class side's change of the text (or of what it accepts) carries a number, and
//   every report carries the number of the last change the editor had applied: the class
//   side drops a report older than its latest change. A change also carries how many reports
//   under the number before it the class side had heard (since its last count, below), so
//   the editor knows the text the change was made on (the last of them the constraints
//   took, or the class side's text of its own last change) and the user's edits it lacks:
//   that typing is on its way, and will be dropped. The change is applied over it, its
//   positions carried through those edits (an insert at the typed place goes before the
//   typed characters, a range starting there after them), the result held to the maximum
//   size and the constraints; when it differs from the class side's own result it is
//   reported under the change's number, so both sides end with the same text and the typed
//   characters stay where they were typed. A change of the whole text keeps no typing, and
//   one made with every report heard has nothing to report. The report of a change over
//   typing at several places keeps an edit per place, so a later change that starts or ends
//   between them is carried exactly.
// - The class side also tells the editor, between changes, how many reports it has heard
//   (kTextHeard): the editor drops their edits, keeping those the class side lacks (and one
//   edit more while its constraints refuse the last text heard), so a long typing into a
//   text the class side never changes keeps only the edits still on their way.
// - Multi-tap: a digit of the phone's keypad (kKeypadKey) in an editor of type ANY,
//   EMAILADDR or URL types the first character of the key's series; the same key again
//   within kMultiTapMs replaces it by the next one (the pending character is shown
//   selected). The time-out, another key, a typed character or the focus leaving keeps the
//   pending character. Other types take the keypad's digits as they are typed.
// - A text box takes the whole client area of the form window and the focus, and its Up and
//   Down keys move the caret between lines; a text field is a bordered line in the form's
//   column, takes the focus when no item has it, and leaves Up and Down to the items'
//   traversal. The back key handed to the editor deletes the character before the caret.
// - Enter types a line break only where the text can hold one: an editable, unmasked text of
//   type ANY, EMAILADDR or URL (the types whose filter takes every character). A password
//   and a NUMERIC, DECIMAL or PHONENUMBER text are one line: there Enter types nothing, and
//   in a text field it does what Enter does on every item, reporting the text and firing
//   the field's default command. A text field is as high as its lines (at most the form's
//   view, then it scrolls to its caret), so the lines around a break stay in sight.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/item_window.h"

namespace brevanic::forms {

struct TextOperationArgs;

// Constraint words.
inline constexpr std::int32_t kConstraintMask = 0xFFFF;
inline constexpr std::int32_t kConstraintAny = 0;
inline constexpr std::int32_t kConstraintEmail = 1;
inline constexpr std::int32_t kConstraintNumeric = 2;
inline constexpr std::int32_t kConstraintPhone = 3;
inline constexpr std::int32_t kConstraintUrl = 4;
inline constexpr std::int32_t kConstraintDecimal = 5;
inline constexpr std::int32_t kConstraintPassword = 0x10000;
inline constexpr std::int32_t kConstraintUneditable = 0x20000;

// Operations of the text box and text field messages (0x806A, 0x8078).
inline constexpr std::int32_t kTextReplace = 0;
inline constexpr std::int32_t kTextSetConstraints = 1;
inline constexpr std::int32_t kTextSetInputMode = 2;
inline constexpr std::int32_t kTextSetMaxSize = 3;
inline constexpr std::int32_t kTextGetCaretPosition = 4;
inline constexpr std::int32_t kTextHeard = 5;

inline constexpr std::uint32_t kMultiTapMs = 1000;
inline constexpr std::uintptr_t kMultiTapTimer = 0x7A9;

// Whether an editor with these constraints takes character c typed at `position` of
// `text` (its text with the selection already removed). Control characters always pass.
bool acceptChar(std::int32_t constraints, char16_t c, std::u16string_view text, std::size_t position);

// The characters a keypad digit ('0'-'9') types in turn; empty for another character.
std::u16string_view multiTapSeries(char16_t digit);

// One change of a text: removed units at `at` replaced by inserted.
struct TextEdit {
  std::size_t at;
  std::size_t removed;
  std::u16string inserted;

  // The change from one text to the other the user made with the caret (the selection's end)
  // at end of the new one.
  static TextEdit between(std::u16string_view from, std::u16string_view to, std::size_t end);
  void applyTo(std::u16string& text) const;
};

class NativeTextEditor : public ItemWindow {
 public:
  // A class side's message (form_messages.h, 0x806A and 0x8078): replace (the whole text, the
  // caret at its end, or count characters at index, class-side positions), new constraints
  // or maximum size (a text past the size loses its end, a text the constraints refuse is
  // emptied, as the class side's was), the input mode (nothing changes), the caret's position
  // (the answer), the reports heard under the last change (change and heard; a count of an
  // older change is stale and ignored). A change is followed by the protocol's rule (above).
  window::LResult operate(const TextOperationArgs& args);
  // The caret's class-side position (the selection's start).
  std::int32_t caretPosition() const;
  // The text as the class side sees it.
  std::u16string text() const;
  std::int32_t constraints() const { return constraints_; }
  // Whether Enter types a line break (above).
  bool takesLineBreaks() const;

  // Reports the text unless the class side has it already.
  void fireStateChanged() override { reportChange(); }
  // The user's edits kept for the class side's changes to come.
  std::size_t typingKept() const { return typing_.size(); }

 protected:
  bool createEditor(std::string_view className, std::uint32_t style, const window::Rect& rect,
                    window::Hwnd formWindow, std::int32_t constraints, std::int32_t maxSize,
                    std::int32_t change, std::u16string_view text);
  virtual void postChanged(std::int32_t change, std::u16string_view text) = 0;
  // After every change of the text, by the user or the class side.
  virtual void textChanged() {}
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;

 private:
  bool masked() const { return (constraints_ & kConstraintPassword) != 0; }
  bool readOnly() const { return (constraints_ & kConstraintUneditable) != 0; }
  window::LResult base(std::uint32_t message, window::WParam wParam, window::LParam lParam);
  std::u16string controlText() const;
  void selection(std::uint32_t& start, std::uint32_t& end) const;
  void select(std::uint32_t start, std::uint32_t end);
  void showMasked(std::size_t caret);
  void setString(std::u16string_view text);
  void replaceText(std::int32_t index, std::int32_t count, const std::u16string* text);
  void setConstraints(std::int32_t constraints);
  // The class side's text having heard `reports` reports under its last change: the last of
  // them its constraints took, or its own text of that change; lacking: the first of the
  // user's edits it does not have; last: the text of the last report heard.
  std::u16string classText(std::size_t reports, std::size_t& lacking, std::u16string* last = nullptr) const;
  // The class side heard `reports` more reports under change: their edits go.
  void hear(std::int32_t change, std::int32_t reports);
  // Holds the text to the maximum size and the constraints as the class side holds its own.
  void fit();
  // Adds the user's edit since the last report to the typing; false when there is none.
  bool record();
  // Reports the user's edit, if any, under the number of the class side's last change.
  void reportChange();
  // After a change: reports the text when it differs from the class side's, as the typing the
  // change kept (an edit per place) when that makes it, else as one edit.
  void reportKept(const std::vector<TextEdit>& kept);
  void post();
  void typed(char16_t c, window::LParam lParam);
  void typedCharacter(char16_t c, window::LParam lParam);
  bool keyDown(std::uint32_t vk, window::LParam lParam);
  void multiTap(char16_t digit, window::LParam lParam);
  void endMultiTap();
  // Positions between the class side's text and the control's (while masked, units of the
  // true text and its stars).
  std::size_t toControl(std::size_t index) const;
  std::size_t toClass(std::size_t position) const;

  std::int32_t constraints_ = 0;
  std::u16string hidden_;    // the true text while PASSWORD is set
  std::u16string theirs_;    // the class side's text after its last change
  std::u16string reported_;  // the text last reported since that change, theirs_ before any
  // The user's edits since the class side's text (the last maybe not posted yet): one per
  // report, or one per place of a report of a change over typing.
  struct Typed {
    TextEdit edit;
    bool endsReport = true;
  };
  std::vector<Typed> typing_;
  std::size_t heardKept_ = 0;  // the reports at typing_'s front heard, and refused
  std::int32_t change_ = 0;  // the number of the class side's last change applied
  char16_t tapKey_ = 0;      // the keypad digit of the pending character, 0: none
  std::size_t tapIndex_ = 0;
  std::uint32_t tapPosition_ = 0;  // the pending character's place in the control
};

class NativeTextBox final : public NativeTextEditor {
 public:
  static constexpr const char* kClassName = "NativeTextBox";
  static constexpr std::uint32_t kStyle = 0x50011044;

  // Fills the form window's client area and takes the focus; null when it could not be made.
  static NativeTextBox* create(window::Hwnd formWindow, std::u16string_view text,
                               std::int32_t constraints, std::int32_t maxSize, std::int32_t change);

 private:
  NativeTextBox() = default;
  void postChanged(std::int32_t change, std::u16string_view text) override;
  // Up and Down move the caret between lines: the box is the screen's only item, so there
  // is nothing to traverse to.
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
};

class NativeTextField final : public NativeTextEditor {
 public:
  static constexpr const char* kClassName = "NativeTextField";
  static constexpr std::uint32_t kStyle = 0x508110C4;
  // The height of a field of one line.
  static constexpr std::int32_t kLineFieldHeight = 20;

  // A new field at (0, 1000), as wide as the form's items and as high as its lines.
  static NativeTextField* create(window::Hwnd formWindow, std::u16string_view text,
                                 std::int32_t constraints, std::int32_t maxSize, std::int32_t change,
                                 std::int32_t width, std::int32_t layout);

 private:
  NativeTextField() = default;
  void postChanged(std::int32_t change, std::u16string_view text) override;
  // Enter where it types no line break goes on to the items' shared handling.
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
  // Takes the height of the text's lines; the form is laid out again when it changed.
  void textChanged() override;
};

}  // namespace brevanic::forms
