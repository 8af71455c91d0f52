/*
 * Implements a text edit control as a window class whose windows each own an Edit object, kept in
 * the window's extra bytes from WM_NCCREATE to WM_NCDESTROY. Messages reach Edit::handle, which
 * changes the text, the selection or the scroll position and invalidates the window; drawing
 * happens later, in WM_PAINT. A text change must be followed by a new layout before anything looks
 * up a line, because caret placement, scrolling, mouse hits and painting all read the line table.
 * Selection is an anchor and a caret, in either order, and typing, deleting and inserting all go
 * through one replacement of the selected range.
 */
#include "window/edit_control.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/edit_layout.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_text.h"
#include "window/input.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::window {

namespace {

constexpr std::int32_t kMarginX = 2;
constexpr std::int32_t kMarginY = 1;

class Edit {
 public:
  explicit Edit(Hwnd window) : hwnd_(window) {}

  LResult handle(std::uint32_t message, WParam wParam, LParam lParam);
  void setText(std::u16string_view text);
  // The text of a window being made, laid out once it exists (WM_CREATE).
  void takeInitialText(std::u16string_view text) { text_ = text; }

 private:
  // Read from the window each time, so a style changed through setWindowLong counts at the next
  // use.
  std::uint32_t style() const { return static_cast<std::uint32_t>(getWindowLong(hwnd_, GWL_STYLE)); }
  bool multiLine() const { return (style() & ES_MULTILINE) != 0; }
  bool readOnly() const { return (style() & ES_READONLY) != 0; }
  std::size_t selStart() const { return std::min(anchor_, caret_); }
  std::size_t selEnd() const { return std::max(anchor_, caret_); }

  void layOut();
  std::int32_t visibleLines() const;
  // The width of text[from, to) in pixels.
  std::int32_t extent(std::size_t from, std::size_t to) const;
  std::int32_t caretX() const;
  std::size_t positionAt(std::size_t line, std::int32_t x) const;
  std::size_t positionAtPoint(Point p) const;
  void scrollCaret();
  void changed();
  void setSelection(std::size_t anchor, std::size_t caret);
  void moveCaret(std::size_t position, bool extend);
  // Replaces the selection by text (user edits check the limit first).
  void replaceSelection(std::u16string_view text);
  // Counts what remains once the selection is gone: with a limit of 10, a full text of 10 and 3
  // units selected, inserting 2 gives 9 and fits.
  bool fits(std::size_t inserted) const {
    return text_.size() - (selEnd() - selStart()) + inserted <= limit_;
  }
  void typed(char16_t c);
  void key(std::uint32_t vk);
  void paint();

  Hwnd hwnd_;
  std::u16string text_;
  // Anchor and caret are offsets into text_ in UTF-16 units. The anchor stays while a selection is
  // extended and the caret moves; equal values mean no selection.
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  // Holds for typing and EM_REPLACESEL. WM_SETTEXT does not check it, so text_ can be longer than
  // the limit.
  std::uint32_t limit_ = kEditMaxLimit;
  // Must never be empty, since layOut and positionAtPoint subtract 1 from its size; the single
  // empty line serves until the first layout.
  std::vector<EditLine> lines_{{0, 0}};
  std::size_t firstLine_ = 0;
  std::int32_t xOffset_ = 0;
  std::int32_t lineHeight_ = kSystemFontHeight;
  std::int32_t goalX_ = -1;  // the x Up and Down keep while they move on
  bool dragging_ = false;
};

// Null before WM_NCCREATE has stored the object and after WM_NCDESTROY has cleared the slot.
Edit* editOf(Hwnd window) { return reinterpret_cast<Edit*>(getWindowLong(window, 0)); }

std::int32_t charWidth(Hdc dc, std::u16string_view c) {
  Size size{};
  getTextExtentPoint32(dc, c.data(), static_cast<std::int32_t>(c.size()), size);
  return size.cx;
}

void Edit::layOut() {
  const Hdc dc = getDC(hwnd_);
  TextMetric metric{};
  // A height of at least 1 keeps the divisions by lineHeight_ in visibleLines and positionAtPoint
  // from dividing by zero.
  if (getTextMetrics(dc, metric)) lineHeight_ = std::max(metric.height, 1);
  const bool wraps = multiLine() && (style() & ES_AUTOHSCROLL) == 0;
  // A width of 0 goes with no wrapping. When wrapping, a client area 100 pixels wide leaves 96
  // between the margins, and a very narrow one still gives 1.
  const std::int32_t wrapWidth = wraps ? std::max(getClientRect(hwnd_).width() - 2 * kMarginX, 1) : 0;
  lines_ = breakLines(text_, multiLine(), wrapWidth, [dc](std::u16string_view c) { return charWidth(dc, c); });
  releaseDC(hwnd_, dc);
  // Shorter text or a wider window can leave fewer lines than before, so the first visible line is
  // pulled back into the table.
  firstLine_ = std::min(firstLine_, lines_.size() - 1);
}

std::int32_t Edit::visibleLines() const {
  // Counts whole lines only: a height of 50 with 16-pixel lines gives 49 / 16 = 3. The minimum of
  // 1 keeps scrollCaret working in a window too low for one line.
  return std::max((getClientRect(hwnd_).height() - kMarginY) / lineHeight_, 1);
}

std::int32_t Edit::extent(std::size_t from, std::size_t to) const {
  if (to <= from) return 0;
  // Measures with a fresh context's default font. paint selects no other font either, so measured
  // positions agree with the drawn text.
  const Hdc dc = getDC(hwnd_);
  Size size{};
  getTextExtentPoint32(dc, text_.data() + from, static_cast<std::int32_t>(to - from), size);
  releaseDC(hwnd_, dc);
  return size.cx;
}

std::int32_t Edit::caretX() const {
  const EditLine& line = lines_[lineOf(lines_, caret_)];
  // A caret beyond the line's end offset is measured at that end, so characters outside the line's
  // shown range add no width.
  return extent(line.start, std::min(caret_, line.end));
}

std::size_t Edit::positionAt(std::size_t lineIndex, std::int32_t x) const {
  const EditLine& line = lines_[lineIndex];
  std::size_t best = line.start;
  std::int32_t bestDistance = std::abs(x);
  // Tries each position on the line and keeps the one nearest to x. With positions at 0, 8 and 16
  // pixels, x = 11 picks 8; x = 12 is a tie and also picks 8, because a later position must be
  // strictly nearer.
  for (std::size_t p = nextPosition(text_, line.start); p <= line.end && p > line.start;
       p = nextPosition(text_, p)) {
    const std::int32_t distance = std::abs(extent(line.start, p) - x);
    if (distance < bestDistance) {
      best = p;
      bestDistance = distance;
    }
    if (p == text_.size() || p == line.end) break;
  }
  return best;
}

std::size_t Edit::positionAtPoint(Point p) const {
  // Points above the text give row -1, which plain division would round to 0; dragging above the
  // top thus reaches the line before the first visible one and scrolls up. The signed 64-bit sum
  // lets -1 be clamped to 0 instead of wrapping round.
  const std::int32_t row = p.y < kMarginY ? -1 : (p.y - kMarginY) / lineHeight_;
  const std::int64_t index = std::clamp<std::int64_t>(static_cast<std::int64_t>(firstLine_) + row, 0,
                                                      static_cast<std::int64_t>(lines_.size()) - 1);
  return positionAt(static_cast<std::size_t>(index), p.x - kMarginX + xOffset_);
}

void Edit::scrollCaret() {
  const std::size_t line = lineOf(lines_, caret_);
  const auto visible = static_cast<std::size_t>(visibleLines());
  std::size_t first = firstLine_;
  if (line < first) first = line;
  if (line >= first + visible) first = line - visible + 1;
  // No room left below the last line while lines above are out of sight (a control made
  // higher shows them again).
  if (lines_.size() < first + visible) first = lines_.size() > visible ? lines_.size() - visible : 0;
  std::int32_t x = xOffset_;
  const bool wraps = multiLine() && (style() & ES_AUTOHSCROLL) == 0;
  if (!wraps) {
    const std::int32_t width = std::max(getClientRect(hwnd_).width() - 2 * kMarginX, 1);
    const std::int32_t cx = caretX();
    // Scrolling sideways leaves a quarter of the width beyond the caret, so that not every
    // keystroke scrolls. With a width of 100 and no offset, a caret at 150 gives 150 - 100 + 25 =
    // 75; moving back to 60 then gives 35.
    if (cx < x) x = std::max(cx - width / 4, 0);
    if (cx >= x + width) x = cx - width + width / 4;
  } else {
    x = 0;
  }
  if (first != firstLine_ || x != xOffset_) {
    firstLine_ = first;
    xOffset_ = x;
    invalidateRect(hwnd_, nullptr, true);
  }
}

void Edit::changed() {
  layOut();
  invalidateRect(hwnd_, nullptr, true);
}

void Edit::setText(std::u16string_view text) {
  text_ = text;
  anchor_ = caret_ = 0;
  firstLine_ = 0;
  xOffset_ = 0;
  changed();
}

void Edit::setSelection(std::size_t anchor, std::size_t caret) {
  // Both ends pass through unitStart, so the stored offsets can differ from the ones asked for.
  // The view does not scroll here; moveCaret or EM_SCROLLCARET does that.
  anchor_ = unitStart(text_, anchor);
  caret_ = unitStart(text_, caret);
  invalidateRect(hwnd_, nullptr, true);
}

void Edit::moveCaret(std::size_t position, bool extend) {
  setSelection(extend ? anchor_ : position, position);
  scrollCaret();
}

void Edit::replaceSelection(std::u16string_view text) {
  // The start is saved first because it depends on the anchor and caret reset below. With
  // "abcdef", anchor 5 and caret 2, inserting "XY" gives "abXYf" and puts both at 4.
  const std::size_t start = selStart();
  text_.replace(start, selEnd() - start, text);
  anchor_ = caret_ = start + text.size();
  goalX_ = -1;
  // The layout must be renewed before scrollCaret, which looks the caret up in lines_.
  changed();
  scrollCaret();
}

void Edit::typed(char16_t c) {
  if (readOnly()) return;
  if (c == 8) {
    if (anchor_ == caret_) {
      if (caret_ == 0) return;
      // With nothing selected, Backspace first selects the character before the caret, so one
      // replacement serves both cases. VK_DELETE does the same forwards.
      anchor_ = previousPosition(text_, caret_);
    }
    replaceSelection(u"");
    return;
  }
  if (c == 13) {
    // A line break is stored as two units, so both must fit or neither is inserted.
    if (multiLine() && (style() & ES_WANTRETURN) != 0 && fits(2)) replaceSelection(u"\r\n");
    return;
  }
  if (c < 32 || c == 127) return;
  if ((style() & ES_NUMBER) != 0 && (c < u'0' || c > u'9')) return;
  if (!fits(1)) return;
  replaceSelection(std::u16string_view(&c, 1));
}

void Edit::key(std::uint32_t vk) {
  const bool extend = isKeyDown(VK_SHIFT);
  const std::size_t line = lineOf(lines_, caret_);
  if (vk != VK_UP && vk != VK_DOWN) goalX_ = -1;
  switch (vk) {
    case VK_LEFT:
      // Without Shift, an arrow key first collapses a selection to the end it points at: with 2 to
      // 5 selected, Left goes to 2 and Right to 5.
      moveCaret(!extend && anchor_ != caret_ ? selStart() : previousPosition(text_, caret_), extend);
      break;
    case VK_RIGHT:
      moveCaret(!extend && anchor_ != caret_ ? selEnd() : nextPosition(text_, caret_), extend);
      break;
    case VK_HOME:
      moveCaret(lines_[line].start, extend);
      break;
    case VK_END:
      moveCaret(lines_[line].end, extend);
      break;
    case VK_UP:
    case VK_DOWN: {
      // The goal is taken once per run of Up and Down. Starting at x = 80 and passing a line only
      // 30 pixels wide, the caret returns to about 80 on the next long line; another key clears
      // the goal.
      if (goalX_ < 0) goalX_ = caretX();
      if (vk == VK_UP && line == 0) break;
      if (vk == VK_DOWN && line + 1 >= lines_.size()) break;
      const std::int32_t goal = goalX_;
      moveCaret(positionAt(vk == VK_UP ? line - 1 : line + 1, goal), extend);
      goalX_ = goal;
      break;
    }
    case VK_DELETE:
      if (readOnly()) break;
      if (anchor_ == caret_) {
        if (caret_ >= text_.size()) break;
        anchor_ = nextPosition(text_, caret_);
      }
      replaceSelection(u"");
      break;
    default:
      break;
  }
}

void Edit::paint() {
  PaintStruct ps;
  const Hdc dc = beginPaint(hwnd_, ps);
  const Rect client = getClientRect(hwnd_);
  const std::int32_t background = readOnly() ? COLOR_BTNFACE : COLOR_WINDOW;
  // WM_ERASEBKGND is answered without drawing, so the whole background has to be filled here
  // before the text.
  fillRect(dc, client, getSysColorBrush(background));
  setBkMode(dc, TRANSPARENT);
  const Rect inner{client.left + kMarginX, client.top, client.right - kMarginX, client.bottom};
  const std::size_t first = firstLine_;
  // One line more than the whole ones is drawn, for the line cut off by the bottom edge.
  const std::size_t last = std::min(lines_.size(), first + static_cast<std::size_t>(visibleLines()) + 1);
  const std::size_t s = selStart();
  const std::size_t e = selEnd();
  const bool focused = getFocus() == hwnd_;
  for (std::size_t i = first; i < last; ++i) {
    const EditLine& line = lines_[i];
    const std::int32_t y = kMarginY + static_cast<std::int32_t>(i - first) * lineHeight_;
    const std::int32_t x = kMarginX - xOffset_;
    const Rect row{inner.left, y, inner.right, y + lineHeight_};
    setTextColor(dc, getSysColor(COLOR_WINDOWTEXT));
    extTextOut(dc, x, y, ETO_CLIPPED, &row, text_.data() + line.start,
               static_cast<std::int32_t>(line.end - line.start));
    // The selection is cut to this line: 3 to 12 on a line from 5 to 9 gives 5 to 9. That part is
    // then drawn again over the plain text, in highlight colours and clipped to its own rectangle.
    const std::size_t a = std::max(s, line.start);
    const std::size_t b = std::min(e, line.end);
    if (a < b) {
      const std::int32_t x0 = x + extent(line.start, a);
      const std::int32_t x1 = x + extent(line.start, b);
      const Rect selected = intersect({x0, y, x1, y + lineHeight_}, row);
      fillRect(dc, selected, getSysColorBrush(COLOR_HIGHLIGHT));
      setTextColor(dc, getSysColor(COLOR_HIGHLIGHTTEXT));
      extTextOut(dc, x0, y, ETO_CLIPPED, &selected, text_.data() + a, static_cast<std::int32_t>(b - a));
    }
  }
  if (focused) {
    const std::size_t line = lineOf(lines_, caret_);
    if (line >= first && line < last) {
      const std::int32_t x = kMarginX - xOffset_ + caretX();
      const std::int32_t y = kMarginY + static_cast<std::int32_t>(line - first) * lineHeight_;
      // The allowed area is one pixel wider than the text on each side, so a caret right after
      // text that fills the row still shows.
      const Rect caret = intersect({x, y, x + 1, y + lineHeight_}, {inner.left - 1, y, inner.right + 1, y + lineHeight_});
      fillRect(dc, caret, getSysColorBrush(COLOR_WINDOWTEXT));
    }
  }
  endPaint(hwnd_, ps);
}

LResult Edit::handle(std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_SETTEXT:
      setText(lParam == 0 ? std::u16string_view() : std::u16string_view(reinterpret_cast<const char16_t*>(lParam)));
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LResult>(text_.size());
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::size_t n = std::min<std::size_t>(text_.size(), wParam - 1);
      std::copy_n(text_.data(), n, buffer);
      buffer[n] = 0;
      return static_cast<LResult>(n);
    }
    case EM_GETSEL: {
      const auto start = static_cast<std::uint32_t>(selStart());
      const auto end = static_cast<std::uint32_t>(selEnd());
      if (wParam != 0) *reinterpret_cast<std::uint32_t*>(wParam) = start;
      if (lParam != 0) *reinterpret_cast<std::uint32_t*>(lParam) = end;
      return makeLParam(start, end);
    }
    case EM_SETSEL: {
      const auto anchor = static_cast<std::int32_t>(wParam);
      const auto caret = static_cast<std::int32_t>(lParam);
      // A negative caret means the end of the text, so anchor 0 with caret -1 selects everything.
      // A negative anchor instead drops the selection and leaves the caret where it is.
      const std::size_t to = caret < 0 ? text_.size() : std::min<std::size_t>(caret, text_.size());
      if (anchor < 0) {
        setSelection(caret_, caret_);
      } else {
        setSelection(std::min<std::size_t>(anchor, text_.size()), to);
      }
      goalX_ = -1;
      return 1;
    }
    case EM_SCROLLCARET:
      scrollCaret();
      return 1;
    case EM_GETLINECOUNT:
      return static_cast<LResult>(lines_.size());
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LResult>(firstLine_);
    case EM_REPLACESEL: {
      std::u16string_view text = lParam == 0 ? std::u16string_view()
                                             : std::u16string_view(reinterpret_cast<const char16_t*>(lParam));
      // The inner minimum keeps the unsigned subtraction from wrapping when the text already
      // exceeds the limit: a limit of 10 and 12 units with none selected leaves room for 0. Longer
      // insertions are cut to the room, not refused.
      const std::size_t room = limit_ - std::min<std::size_t>(limit_, text_.size() - (selEnd() - selStart()));
      if (text.size() > room) text = text.substr(0, unitStart(text, room));
      replaceSelection(text);
      return 1;
    }
    case EM_LIMITTEXT:
      // Zero asks for the maximum. A lower limit does not shorten text already there.
      limit_ = wParam == 0 ? kEditMaxLimit : static_cast<std::uint32_t>(std::min<WParam>(wParam, kEditMaxLimit));
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LResult>(limit_);
    case EM_SETREADONLY: {
      const auto old = static_cast<std::uint32_t>(getWindowLong(hwnd_, GWL_STYLE));
      setWindowLong(hwnd_, GWL_STYLE, static_cast<std::intptr_t>(wParam != 0 ? old | ES_READONLY : old & ~ES_READONLY));
      invalidateRect(hwnd_, nullptr, true);
      return 1;
    }
    case WM_CHAR:
      typed(static_cast<char16_t>(wParam));
      return 0;
    case WM_KEYDOWN:
      key(static_cast<std::uint32_t>(wParam));
      return 0;
    case WM_HOTKEY:
      // An Escape hot key going down is sent on as character 8 and deletes like Backspace; its
      // release does nothing.
      if (hiWord(static_cast<std::uintptr_t>(lParam)) == VK_ESCAPE &&
          (loWord(static_cast<std::uintptr_t>(lParam)) & MOD_KEYUP) == 0)
        sendMessage(hwnd_, WM_CHAR, 8, 0);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS | (multiLine() ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      invalidateRect(hwnd_, nullptr, true);
      return 0;
    case WM_CREATE:
      layOut();
      return 0;
    case WM_SIZE:
      // A new size can change the wrapping, so lines are broken again before the caret's line is
      // looked up.
      layOut();
      scrollCaret();
      invalidateRect(hwnd_, nullptr, true);
      return 0;
    case WM_LBUTTONDOWN: {
      if (getFocus() != hwnd_) setFocus(hwnd_);
      const std::size_t p = positionAtPoint({xFromLParam(lParam), yFromLParam(lParam)});
      goalX_ = -1;
      moveCaret(p, isKeyDown(VK_SHIFT));
      dragging_ = true;
      setCapture(hwnd_);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging_) moveCaret(positionAtPoint({xFromLParam(lParam), yFromLParam(lParam)}), true);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (dragging_) {
        // Cleared before releaseCapture, so a WM_CAPTURECHANGED caused by the release finds no
        // drag to end. When the capture was lost instead, there is nothing to release.
        dragging_ = false;
        if (message == WM_LBUTTONUP) releaseCapture();
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    default:
      return defWindowProc(hwnd_, message, wParam, lParam);
  }
}

}  // namespace

LResult editWindowProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_NCCREATE) {
    auto* edit = new Edit(window);
    setWindowLong(window, 0, reinterpret_cast<std::intptr_t>(edit));
    const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
    // The text is only stored at this point; WM_CREATE lays it out.
    if (cs != nullptr && cs->name != nullptr) edit->takeInitialText(cs->name);
    return defWindowProc(window, message, wParam, lParam);
  }
  Edit* edit = editOf(window);
  if (edit == nullptr) return defWindowProc(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The slot is cleared before the object is deleted, so a later message finds null and goes to
    // defWindowProc.
    setWindowLong(window, 0, 0);
    delete edit;
    return defWindowProc(window, message, wParam, lParam);
  }
  return edit->handle(message, wParam, lParam);
}

void registerEditControl() {
  static std::once_flag once;
  std::call_once(once, [] {
    WindowClass c;
    c.name = kEditClass;
    c.proc = editWindowProc;
    // Reserves the extra bytes at index 0 that hold the Edit pointer; editOf and editWindowProc
    // depend on them.
    c.windowExtra = sizeof(std::intptr_t);
    c.background = brushFromColourIndex(COLOR_WINDOW);
    registerClass(c);
  });
}

}  // namespace brevanic::window
