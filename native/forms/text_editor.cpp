#include "forms/text_editor.h"

#include <algorithm>

#include "forms/form_events.h"
#include "forms/form_messages.h"
#include "forms/form_window.h"
#include "forms/item_manager.h"
#include "graphics/code_points.h"
#include "window/device_context.h"
#include "window/edit_control.h"
#include "window/edit_layout.h"
#include "window/gdi_text.h"
#include "window/focus.h"
#include "window/input.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/timers.h"
#include "window/virtual_keys.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::int32_t type(std::int32_t constraints) { return constraints & kConstraintMask; }

bool multiTapType(std::int32_t constraints) {
  const std::int32_t t = type(constraints);
  return t == kConstraintAny || t == kConstraintEmail || t == kConstraintUrl;
}

// Every "\n" as the control's "\r\n", a "\r" before it kept as a character of its own:
// fromControlText gives the same units back.
std::u16string toControlText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    if (c == u'\n') out += u'\r';
    out += c;
  }
  return out;
}

std::u16string fromControlText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) out += text[i];
  return out;
}

// A password's characters as the unmasked text shows them: a surrogate pair is one, and so
// is a "\r" before a line break with its break (the control draws the "\r" as nothing and
// steps over the two at once). The units of the character that starts at i:
std::size_t maskedUnits(std::u16string_view text, std::size_t i) {
  if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') return 2;
  return graphics::characterUnits(text, i);
}

// The number of a password's characters in text[0, units) (counted when units falls inside
// one).
std::size_t charactersBefore(std::u16string_view text, std::size_t units) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < units && i < text.size(); i += maskedUnits(text, i)) ++n;
  return n;
}

// Where a password's character n starts; the end of text past its last.
std::size_t unitOfCharacter(std::u16string_view text, std::size_t n) {
  std::size_t i = 0;
  for (; n > 0 && i < text.size(); --n) i += maskedUnits(text, i);
  return i;
}

// A password as the control shows it: one "*" per character.
std::u16string stars(std::u16string_view text) { return std::u16string(charactersBefore(text, text.size()), u'*'); }

// Whether a typed unit goes into text at position, kept units staying of it (the selection
// removed), within limit units. A pair arrives as its two halves: the high one needs room
// for both, and a low one goes in only after a high one, so no lone half is left.
bool typedUnitFits(char16_t c, std::u16string_view text, std::size_t position, std::size_t kept,
                   std::size_t limit) {
  if (graphics::isLowSurrogate(c) &&
      (position == 0 || position > text.size() || !graphics::isHighSurrogate(text[position - 1])))
    return false;
  return kept + (graphics::isHighSurrogate(c) ? 2 : 1) <= limit;
}

// The class side's check of a whole text (TextBuffer.isNumeric, isDecimal): NUMERIC an
// optional "-" and then digits, DECIMAL an optional "-", digits and at most one ".", with a
// digit; the empty text and the other types pass.
bool textPasses(std::int32_t constraints, std::u16string_view text) {
  const std::int32_t t = type(constraints);
  if (text.empty() || (t != kConstraintNumeric && t != kConstraintDecimal)) return true;
  bool point = false;
  bool digits = false;
  for (std::size_t i = text[0] == u'-' ? 1 : 0; i < text.size(); ++i) {
    if (digit(text[i])) {
      digits = true;
    } else if (text[i] != u'.' || t != kConstraintDecimal || point) {
      return false;
    } else {
      point = true;
    }
  }
  return digits;
}

// The class side's text held as fit holds the editor's: cut to the limit, emptied when the
// constraints refuse it.
void fitText(std::u16string& text, std::size_t limit, std::int32_t constraints) {
  if (text.size() > limit) text.resize(limit);
  if (!textPasses(constraints, text)) text.clear();
}

// Where a position of the text before an edit is after it. An insert at the edit's place goes
// before what the edit put there, a range that starts there after it; a range that starts
// inside what the edit removed starts at what it put there, and one that ends inside it
// takes that with it.
std::size_t startAfter(const TextEdit& e, std::size_t x, bool insert) {
  if (x < e.at || (x == e.at && insert)) return x;
  if (x >= e.at + e.removed) return x - e.removed + e.inserted.size();
  return e.at;
}
std::size_t endAfter(const TextEdit& e, std::size_t x) {
  if (x <= e.at) return x;
  if (x >= e.at + e.removed) return x - e.removed + e.inserted.size();
  return e.at + e.inserted.size();
}

// The user's edit e of `typed` (the text before it) as it is on that text with the class side's
// change made there ([start, end) replaced by inserted), the change having moved to
// [nextStart, nextEnd) of the text after e. Apart, e only moves by what the change did before
// it; overlapping, the stretch they share is made both ways and compared.
TextEdit keptThrough(const TextEdit& e, std::u16string_view typed, std::size_t start, std::size_t end,
                     std::size_t nextStart, std::size_t nextEnd, std::u16string_view inserted) {
  const std::size_t moved = e.inserted.size() - e.removed;  // modulo: a shrinking edit wraps back
  if (end <= e.at && nextStart == start && nextEnd == end)
    return {e.at - (end - start) + inserted.size(), e.removed, e.inserted};
  if (start >= e.at + e.removed && nextStart == start + moved && nextEnd == end + moved) return e;
  const std::size_t low = std::min(e.at, start);
  const std::size_t high = std::max(e.at + e.removed, end);
  std::u16string before(typed.substr(low, high - low));
  std::u16string after = before;
  before.replace(start - low, end - start, inserted);
  after.replace(e.at - low, e.removed, e.inserted);
  after.replace(nextStart - low, nextEnd - nextStart, inserted);
  const std::size_t typedEnd = e.at + e.inserted.size();  // placing the edit in a run of equal characters
  const std::size_t caret = typedEnd <= nextStart ? typedEnd
                            : typedEnd >= nextEnd ? typedEnd - (nextEnd - nextStart) + inserted.size()
                                                  : nextStart + inserted.size();
  TextEdit kept = TextEdit::between(before, after, caret - low);
  kept.at += low;
  return kept;
}

}  // namespace

TextEdit TextEdit::between(std::u16string_view from, std::u16string_view to, std::size_t end) {
  // What follows the caret (the end of what was typed or of the pending multi-tap letter) is
  // the same in both: counting the common end only up to it puts the edit where the user
  // made it, also within a run of equal characters.
  const std::size_t most = std::min(from.size(), to.size());
  std::size_t tail = 0;
  while (tail < most && tail < to.size() - std::min(end, to.size()) &&
         from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
    ++tail;
  std::size_t head = 0;
  while (head < most - tail && from[head] == to[head]) ++head;
  return {head, from.size() - tail - head, std::u16string(to.substr(head, to.size() - tail - head))};
}

void TextEdit::applyTo(std::u16string& text) const { text.replace(at, removed, inserted); }

bool acceptChar(std::int32_t constraints, char16_t c, std::u16string_view text, std::size_t position) {
  if (c < 32 || c == 127) return true;
  const bool minusFirst = !text.empty() && text[0] == u'-';
  switch (type(constraints)) {
    case kConstraintNumeric:
      if (digit(c)) return !(position == 0 && minusFirst);
      return c == u'-' && position == 0 && !minusFirst;
    case kConstraintPhone:
      return digit(c) || std::u16string_view(u" #()*+-").find(c) != std::u16string_view::npos;
    case kConstraintDecimal:
      if (digit(c)) return !(position == 0 && minusFirst);
      if (c != u'-' && c != u'.') return false;
      if (text.empty()) return true;
      if (c == u'-') return position == 0 && !minusFirst;
      return !(position == 0 && minusFirst) && text.find(u'.') == std::u16string_view::npos;
    default:
      return true;
  }
}

std::u16string_view multiTapSeries(char16_t key) {
  switch (key) {
    case u'1': return u".,?!1@'-_/:";
    case u'2': return u"abc2";
    case u'3': return u"def3";
    case u'4': return u"ghi4";
    case u'5': return u"jkl5";
    case u'6': return u"mno6";
    case u'7': return u"pqrs7";
    case u'8': return u"tuv8";
    case u'9': return u"wxyz9";
    case u'0': return u" 0";
    default: return {};
  }
}

bool NativeTextEditor::createEditor(std::string_view className, std::uint32_t style, const Rect& rect,
                                    Hwnd formWindow, std::int32_t constraints, std::int32_t maxSize,
                                    std::int32_t change, std::u16string_view text) {
  registerEditControl();
  if (!createItemWindow(className, style, rect, formWindow, kEditClass)) return false;
  setConstraints(constraints);
  sendMessage(getHwnd(), EM_LIMITTEXT, static_cast<WParam>(std::max(maxSize, 0)), 0);
  setString(text);
  change_ = change;
  theirs_ = this->text();
  reported_ = theirs_;
  return true;
}

LResult NativeTextEditor::operate(const TextOperationArgs& args) {
  if (args.op == kTextGetCaretPosition) return caretPosition();
  if (args.op == kTextHeard) {
    hear(args.change, args.heard);
    return 1;
  }
  if (args.op != kTextReplace && args.op != kTextSetConstraints && args.op != kTextSetMaxSize) return 1;
  record();  // an edit of the user's not reported yet is typing on its way too
  std::size_t lacking = 0;
  std::u16string theirs = classText(heardKept_ + static_cast<std::size_t>(std::max(args.heard, 0)), lacking);
  // The typing the class side lacks as the change leaves it, an edit per place.
  std::vector<TextEdit> kept;
  switch (args.op) {
    case kTextReplace:
      if (args.count == kWholeText) {
        theirs = args.text.text;
        setString(theirs);
      } else {
        const std::u16string inserted = args.text.present ? args.text.text : std::u16string();
        const std::size_t from = std::min(static_cast<std::size_t>(std::max(args.index, 0)), theirs.size());
        const std::size_t count = std::min(static_cast<std::size_t>(std::max(args.count, 0)), theirs.size() - from);
        // The range as the class side saw it, carried through the typing it lacks. An insert
        // stays one: falling inside an edit's span, it goes to the span's start and takes none
        // of it. Each edit is kept as the change leaves it.
        std::u16string typed = theirs;
        theirs.replace(from, count, inserted);
        std::size_t start = from;
        std::size_t end = from + count;
        for (std::size_t i = lacking; i < typing_.size(); ++i) {
          const TextEdit& e = typing_[i].edit;
          const std::size_t nextStart = startAfter(e, start, count == 0);
          const std::size_t nextEnd = count == 0 ? nextStart : std::max(endAfter(e, end), nextStart);
          kept.push_back(keptThrough(e, typed, start, end, nextStart, nextEnd, inserted));
          e.applyTo(typed);
          start = nextStart;
          end = nextEnd;
        }
        replaceText(static_cast<std::int32_t>(start), static_cast<std::int32_t>(end - start), &inserted);
      }
      break;
    case kTextSetConstraints:
      for (std::size_t i = lacking; i < typing_.size(); ++i) kept.push_back(typing_[i].edit);
      setConstraints(args.value);
      break;
    default:
      for (std::size_t i = lacking; i < typing_.size(); ++i) kept.push_back(typing_[i].edit);
      sendMessage(getHwnd(), EM_LIMITTEXT, static_cast<WParam>(std::max(args.value, 0)), 0);
      break;
  }
  change_ = args.change;
  fit();
  const std::u16string made = theirs;
  fitText(theirs, static_cast<std::size_t>(sendMessage(getHwnd(), EM_GETLIMITTEXT, 0, 0)), constraints_);
  if (theirs != made) kept.clear();  // the holding changed the text the edits start from
  // The class side now holds theirs; what it lacks of the result (the typing the change kept,
  // or what the holding did to it) is reported under the change's number.
  theirs_ = std::move(theirs);
  reported_ = theirs_;
  typing_.clear();
  heardKept_ = 0;
  reportKept(kept);
  return 1;
}

void NativeTextEditor::hear(std::int32_t change, std::int32_t reports) {
  if (change != change_ || reports <= 0) return;
  std::size_t lacking = 0;
  std::u16string last;
  const std::size_t heard = heardKept_ + static_cast<std::size_t>(reports);
  std::u16string taken = classText(heard, lacking, &last);
  const auto dropped = static_cast<std::size_t>(
      std::count_if(typing_.begin(), typing_.begin() + static_cast<std::ptrdiff_t>(lacking),
                    [](const Typed& t) { return t.endsReport; }));
  typing_.erase(typing_.begin(), typing_.begin() + static_cast<std::ptrdiff_t>(lacking));
  theirs_ = std::move(taken);
  const auto left = static_cast<std::size_t>(
      std::count_if(typing_.begin(), typing_.end(), [](const Typed& t) { return t.endsReport; }));
  heardKept_ = std::min(heard - std::min(dropped, heard), left);
  if (heardKept_ <= 1) return;
  // Reports heard and refused, as the class side's check refuses a text with no digit
  // ("-", "-."), stay as one edit from its text to the last of them.
  std::size_t ends = 0;
  std::size_t i = 0;
  while (ends < heardKept_) ends += typing_[i++].endsReport ? 1 : 0;
  typing_.erase(typing_.begin(), typing_.begin() + static_cast<std::ptrdiff_t>(i));
  typing_.insert(typing_.begin(), Typed{TextEdit::between(theirs_, last, 0)});
  heardKept_ = 1;
}

std::u16string NativeTextEditor::classText(std::size_t reports, std::size_t& lacking, std::u16string* last) const {
  std::u16string text = theirs_;
  std::u16string taken = theirs_;
  lacking = 0;
  for (std::size_t i = 0; reports > 0 && i < typing_.size(); ++i) {
    typing_[i].edit.applyTo(text);
    if (!typing_[i].endsReport) continue;
    --reports;
    if (!textPasses(constraints_, text)) continue;
    taken = text;
    lacking = i + 1;
  }
  if (last != nullptr) *last = std::move(text);
  return taken;
}

void NativeTextEditor::fit() {
  const auto limit = static_cast<std::size_t>(sendMessage(getHwnd(), EM_GETLIMITTEXT, 0, 0));
  const std::size_t length = text().size();
  if (length > limit)
    replaceText(static_cast<std::int32_t>(limit), static_cast<std::int32_t>(length - limit), nullptr);
  if (!textPasses(constraints_, text())) setString(u"");
}

LResult NativeTextEditor::base(std::uint32_t message, WParam wParam, LParam lParam) {
  return passOn(message, wParam, lParam);
}

std::u16string NativeTextEditor::controlText() const { return getWindowText(getHwnd()); }

std::u16string NativeTextEditor::text() const {
  return masked() ? hidden_ : fromControlText(controlText());
}

void NativeTextEditor::selection(std::uint32_t& start, std::uint32_t& end) const {
  sendMessage(getHwnd(), EM_GETSEL, reinterpret_cast<WParam>(&start), reinterpret_cast<LParam>(&end));
}

void NativeTextEditor::select(std::uint32_t start, std::uint32_t end) {
  sendMessage(getHwnd(), EM_SETSEL, start, static_cast<LParam>(end));
  sendMessage(getHwnd(), EM_SCROLLCARET, 0, 0);
}

std::size_t NativeTextEditor::toControl(std::size_t index) const {
  if (masked()) return charactersBefore(hidden_, index);
  const std::u16string shown = controlText();
  std::size_t position = 0;
  for (std::size_t i = 0; i < index && position < shown.size(); ++i)
    position += shown.compare(position, 2, u"\r\n") == 0 ? 2 : 1;
  return position;
}

std::size_t NativeTextEditor::toClass(std::size_t position) const {
  if (masked()) return unitOfCharacter(hidden_, position);
  const std::u16string shown = controlText();
  std::size_t index = 0;
  for (std::size_t p = 0; p < position && p < shown.size(); ++index)
    p += shown.compare(p, 2, u"\r\n") == 0 ? 2 : 1;
  return index;
}

void NativeTextEditor::showMasked(std::size_t caret) {
  setWindowText(getHwnd(), stars(hidden_));
  const auto at = static_cast<std::uint32_t>(toControl(std::min(caret, hidden_.size())));
  select(at, at);
}

void NativeTextEditor::setString(std::u16string_view text) {
  endMultiTap();
  if (masked()) {
    hidden_ = text;
    showMasked(0);
  } else {
    setWindowText(getHwnd(), toControlText(text));
    const auto end = static_cast<std::uint32_t>(controlText().size());
    select(end, end);
  }
  textChanged();
}

void NativeTextEditor::replaceText(std::int32_t index, std::int32_t count, const std::u16string* text) {
  endMultiTap();
  const std::u16string inserted = text != nullptr ? *text : std::u16string();
  const auto from = static_cast<std::size_t>(std::max(index, 0));
  const auto removed = static_cast<std::size_t>(std::max(count, 0));
  if (masked()) {
    const std::size_t at = std::min(from, hidden_.size());
    hidden_.replace(at, std::min(removed, hidden_.size() - at), inserted);
    showMasked(at + inserted.size());
  } else {
    // The control selects whole characters and breaks only: a range that cuts a pair, or a
    // break between its "\r" of the class side and the "\r\n", is widened to it, and the
    // units outside the range go back in around the new text.
    const std::u16string shown = controlText();
    const std::size_t start = toControl(from);
    const std::size_t end = toControl(from + removed);
    const std::size_t wideStart = unitStart(shown, start);
    const std::size_t wideEnd = unitStart(shown, end) < end ? nextPosition(shown, end) : end;
    select(static_cast<std::uint32_t>(wideStart), static_cast<std::uint32_t>(wideEnd));
    const std::u16string replacement =
        shown.substr(wideStart, start - wideStart) + toControlText(inserted) + shown.substr(end, wideEnd - end);
    // The class side kept its text within the maximum size, a line break counted once: the
    // control's limit, which counts "\r\n" twice, cuts nothing of it.
    const LResult limit = sendMessage(getHwnd(), EM_GETLIMITTEXT, 0, 0);
    sendMessage(getHwnd(), EM_LIMITTEXT, 0, 0);
    sendMessage(getHwnd(), EM_REPLACESEL, 0, reinterpret_cast<LParam>(replacement.c_str()));
    sendMessage(getHwnd(), EM_LIMITTEXT, static_cast<WParam>(limit), 0);
  }
  textChanged();
}

void NativeTextEditor::setConstraints(std::int32_t constraints) {
  endMultiTap();
  if (masked() != ((constraints & kConstraintPassword) != 0)) {
    // Masking on or off, keeping the text and the selection.
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    selection(start, end);
    const std::size_t from = toClass(start);
    const std::size_t to = toClass(end);
    const std::u16string current = text();
    constraints_ = constraints;
    if (masked()) {
      hidden_ = current;
      setWindowText(getHwnd(), stars(hidden_));
    } else {
      hidden_.clear();
      setWindowText(getHwnd(), toControlText(current));
    }
    select(static_cast<std::uint32_t>(toControl(from)), static_cast<std::uint32_t>(toControl(to)));
  }
  constraints_ = constraints;
  const auto style = static_cast<std::uint32_t>(getWindowLong(getHwnd(), GWL_STYLE));
  const bool numeric = type(constraints) == kConstraintNumeric;
  setWindowLong(getHwnd(), GWL_STYLE, static_cast<std::intptr_t>(numeric ? style | ES_NUMBER : style & ~ES_NUMBER));
  sendMessage(getHwnd(), EM_SETREADONLY, readOnly() ? 1 : 0, 0);
  textChanged();
}

bool NativeTextEditor::takesLineBreaks() const {
  const std::int32_t t = type(constraints_);
  return !masked() && !readOnly() && (t == kConstraintAny || t == kConstraintEmail || t == kConstraintUrl);
}

std::int32_t NativeTextEditor::caretPosition() const {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  selection(start, end);
  return static_cast<std::int32_t>(toClass(start) & 0xFFFF);
}

bool NativeTextEditor::record() {
  const std::u16string now = text();
  if (now == reported_) return false;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  selection(start, end);
  typing_.push_back(Typed{TextEdit::between(reported_, now, toClass(end))});
  reported_ = now;
  return true;
}

void NativeTextEditor::reportChange() {
  if (record()) post();
}

void NativeTextEditor::reportKept(const std::vector<TextEdit>& kept) {
  const std::u16string now = text();
  if (now == theirs_) return;
  std::u16string made = theirs_;
  for (const TextEdit& e : kept) e.applyTo(made);
  if (made != now) {
    reportChange();
    return;
  }
  for (const TextEdit& e : kept)
    if (e.removed != 0 || !e.inserted.empty()) typing_.push_back(Typed{e, false});
  typing_.back().endsReport = true;
  reported_ = now;
  post();
}

void NativeTextEditor::post() {
  textChanged();
  postChanged(change_, reported_);
}

// A typed character: the constraint filter, the password's own editing, the control.
void NativeTextEditor::typedCharacter(char16_t c, LParam lParam) {
  if (readOnly() || (c == 13 && !takesLineBreaks())) return;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  selection(start, end);
  const std::int32_t t = type(constraints_);
  if (t == kConstraintNumeric || t == kConstraintPhone || t == kConstraintDecimal) {
    std::u16string rest = text();
    const std::size_t from = toClass(start);
    const std::size_t to = toClass(end);
    rest.erase(std::min(from, rest.size()), to - from);
    if (!acceptChar(constraints_, c, rest, from)) return;
  }
  if (!masked()) {
    // The maximum size counts a line break once, the control's limit counts "\r\n" twice: the
    // size is checked here on the class side's text, and the limit is lifted for the
    // character the control takes.
    const LResult limit = sendMessage(getHwnd(), EM_GETLIMITTEXT, 0, 0);
    const bool inserts = c == 13 || (c >= 32 && c != 127);
    const std::u16string now = text();
    const std::size_t from = toClass(start);
    if (inserts && !typedUnitFits(c, now, from, now.size() - (toClass(end) - from), static_cast<std::size_t>(limit)))
      return;
    sendMessage(getHwnd(), EM_LIMITTEXT, 0, 0);
    base(WM_CHAR, c, lParam);
    sendMessage(getHwnd(), EM_LIMITTEXT, static_cast<WParam>(limit), 0);
    return;
  }
  // The true text's units of the selection; the stars stand for whole characters.
  std::size_t from = toClass(start);
  const std::size_t to = toClass(end);
  if (c == 8) {
    if (from == to && from > 0) from = unitOfCharacter(hidden_, charactersBefore(hidden_, from) - 1);
    hidden_.erase(from, to - from);
    showMasked(from);
    return;
  }
  if (c < 32 || c == 127) return;
  const auto limit = static_cast<std::size_t>(sendMessage(getHwnd(), EM_GETLIMITTEXT, 0, 0));
  if (!typedUnitFits(c, hidden_, from, hidden_.size() - (to - from), limit)) return;
  hidden_.replace(from, to - from, 1, c);
  showMasked(from + 1);
}

void NativeTextEditor::typed(char16_t c, LParam lParam) {
  const auto flags = static_cast<std::uint32_t>(lParam);
  if ((flags & kKeypadKey) != 0 && digit(c) && multiTapType(constraints_) && !readOnly()) {
    multiTap(c, lParam);
  } else {
    endMultiTap();
    typedCharacter(c, lParam);
  }
  reportChange();
}

void NativeTextEditor::multiTap(char16_t key, LParam lParam) {
  const std::u16string_view series = multiTapSeries(key);
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  selection(start, end);
  const bool again = tapKey_ == key && start == tapPosition_ && end == tapPosition_ + 1;
  if (again) {
    tapIndex_ = (tapIndex_ + 1) % series.size();
  } else {
    endMultiTap();
    selection(start, end);
    tapIndex_ = 0;
  }
  const std::u16string before = controlText();
  typedCharacter(series[tapIndex_], lParam & ~static_cast<LParam>(kKeypadKey));
  selection(start, end);
  if (controlText() == before && !again) {
    tapKey_ = 0;
    return;
  }
  tapKey_ = key;
  tapPosition_ = start - 1;
  select(tapPosition_, start);
  setTimer(getHwnd(), kMultiTapTimer, kMultiTapMs);
}

void NativeTextEditor::endMultiTap() {
  if (tapKey_ == 0) return;
  tapKey_ = 0;
  killTimer(getHwnd(), kMultiTapTimer);
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  selection(start, end);
  if (start == tapPosition_ && end == tapPosition_ + 1) select(end, end);
}

bool NativeTextEditor::keyDown(std::uint32_t vk, LParam lParam) {
  // A keypad key's character decides (typed); any other key keeps the pending letter.
  if ((static_cast<std::uint32_t>(lParam) & kKeypadKey) == 0) endMultiTap();
  if (vk != VK_DELETE || readOnly()) return false;
  if (masked()) {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    selection(start, end);
    const std::size_t from = toClass(start);
    const std::size_t to = toClass(end);
    if (from >= hidden_.size()) return false;
    hidden_.erase(from, to > from ? to - from : maskedUnits(hidden_, from));
    showMasked(from);
  } else {
    base(WM_KEYDOWN, vk, lParam);
  }
  reportChange();
  return true;
}

LResult NativeTextEditor::handleMessage(std::uint32_t message, WParam wParam, LParam lParam, bool& handled) {
  switch (message) {
    case WM_CHAR:
      typed(static_cast<char16_t>(wParam), lParam);
      return 0;
    case WM_KEYDOWN:
      if (keyDown(static_cast<std::uint32_t>(wParam), lParam)) return 0;
      handled = false;
      return 0;
    case WM_TIMER:
      if (wParam != kMultiTapTimer) break;
      endMultiTap();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (message == WM_KILLFOCUS) endMultiTap();
      base(message, wParam, lParam);
      handled = false;
      return 0;
    case WM_LBUTTONDOWN:
      endMultiTap();
      break;
    default:
      break;
  }
  handled = false;
  return 0;
}

NativeTextBox* NativeTextBox::create(Hwnd formWindow, std::u16string_view text, std::int32_t constraints,
                                     std::int32_t maxSize, std::int32_t change) {
  auto* box = new NativeTextBox;
  box->layout = kLayoutFill;
  if (!box->createEditor(kClassName, kStyle, getClientRect(formWindow), formWindow, constraints, maxSize,
                         change, text)) {
    delete box;
    return nullptr;
  }
  setFocus(box->getHwnd());
  return box;
}

void NativeTextBox::postChanged(std::int32_t change, std::u16string_view text) {
  NativeUI_postTextBoxChangedEvent(handle(), change, text);
}

LResult NativeTextBox::handleMessage(std::uint32_t message, WParam wParam, LParam lParam, bool& handled) {
  if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) return passOn(message, wParam, lParam);
  return NativeTextEditor::handleMessage(message, wParam, lParam, handled);
}

NativeTextField* NativeTextField::create(Hwnd formWindow, std::u16string_view text, std::int32_t constraints,
                                         std::int32_t maxSize, std::int32_t change, std::int32_t width,
                                         std::int32_t layoutWord) {
  auto* field = new NativeTextField;
  field->layout = layoutWord;
  if (!field->createEditor(kClassName, kStyle, {0, 1000, std::max(width, 1), 1020}, formWindow, constraints,
                           maxSize, change, text)) {
    delete field;
    return nullptr;
  }
  return field;
}

void NativeTextField::postChanged(std::int32_t change, std::u16string_view text) {
  NativeUI_postTextFieldChangedEvent(handle(), change, text);
}

LResult NativeTextField::handleMessage(std::uint32_t message, WParam wParam, LParam lParam, bool& handled) {
  if (message == WM_CHAR && wParam == 13 && !takesLineBreaks()) {
    handled = false;
    return 0;
  }
  return NativeTextEditor::handleMessage(message, wParam, lParam, handled);
}

void NativeTextField::textChanged() {
  const Hwnd self = getHwnd();
  const Hwnd form = getParent(self);
  const auto lines = static_cast<std::int32_t>(sendMessage(self, EM_GETLINECOUNT, 0, 0));
  const Hdc dc = getDC(self);
  TextMetric metric{};
  const std::int32_t lineHeight = getTextMetrics(dc, metric) ? std::max(metric.height, 1) : 1;
  releaseDC(self, dc);
  // Within the form's view less the margins above and below an item.
  const std::int32_t most = std::max(getClientRect(form).height() - 10, kLineFieldHeight);
  const std::int32_t height = std::min(kLineFieldHeight + (std::max(lines, 1) - 1) * lineHeight, most);
  const Rect r = getWindowRect(self);
  if (r.height() == height) return;
  setWindowPos(self, kNoWindow, 0, 0, r.width(), height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  if (ItemManager* manager = formItemManager()) manager->relayoutFromItem(this);
  if (getFocus() == self) scrollIntoView(form, self);
}

}  // namespace brevanic::forms
