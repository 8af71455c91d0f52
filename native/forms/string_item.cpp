/*
 * Wraps, measures and paints a text in a window sized to fit it. The text is held twice: text_ as
 * given and shown_ as drawn, rebuilt from text_ on each layout. Creation, setText and reset all
 * end in layOut, which measures shown_, has breakLines insert line feeds if a word is too wide,
 * then resizes and invalidates the window. Painting draws shown_ with the same font and format
 * flags, so the measured size holds.
 */
#include "forms/string_item.h"

#include <algorithm>

#include "forms/form_window.h"
#include "forms/item_manager.h"
#include "graphics/code_points.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_objects.h"
#include "window/gdi_text.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

// Shared by measuring and painting; if they differed, lines could break elsewhere than the window
// size allows for. DT_NOPREFIX keeps "&" an ordinary character.
constexpr std::uint32_t kFormat = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT;

bool wide(char32_t c) { return c >= 0x2E80; }

// A font for drawing and measuring in that appearance; kNoFont means the system font.
Hfont fontFor(std::int32_t appearance) {
  // The caller owns a font made here and has to delete it; for the empty one it neither selects
  // nor deletes anything.
  if (appearance != kAppearanceLabel && appearance != kAppearanceHyperlink) return Hfont{};
  LogFont f;
  if (appearance == kAppearanceLabel) f.weight = FW_BOLD;
  if (appearance == kAppearanceHyperlink) f.underline = true;
  return createFontIndirect(f);
}

}  // namespace

NativeStringItem* NativeStringItem::create(Hwnd formWindow, std::u16string_view text,
                                           std::int32_t appearance, std::int32_t wrapWidth,
                                           std::int32_t layout) {
  auto* item = new NativeStringItem;
  item->appearance_ = appearance;
  item->wrapWidth_ = wrapWidth;
  item->text_ = text;
  item->layout = layout;
  const std::uint32_t style =
      WS_CHILD | WS_VISIBLE | (appearance == kAppearanceLabel ? 0 : WS_TABSTOP);
  // The one-pixel size is only a start: layOut needs the window's handle to set the real one.
  if (!item->createItemWindow(kClassName, style, {0, 1000, 1, 1001}, formWindow)) {
    delete item;
    return nullptr;
  }
  item->layOut();
  return item;
}

void NativeStringItem::setText(std::u16string_view text) {
  text_ = text;
  layOut();
}

void NativeStringItem::reset(std::u16string_view text, std::int32_t appearance,
                             std::int32_t wrapWidth, std::int32_t layoutWord) {
  // The fields are set first because setText lays the text out with them at once.
  appearance_ = appearance;
  wrapWidth_ = wrapWidth;
  layout = layoutWord;
  setText(text);
}

void NativeStringItem::layOut() {
  shown_ = text_;
  std::replace(shown_.begin(), shown_.end(), u'\0', u'?');
  // An empty text still gets a 2 by 2 window, or 8 by 8 as a button.
  std::int32_t width = 2;
  std::int32_t height = 2;
  if (!shown_.empty()) {
    const Hdc dc = getDC(kNoWindow);
    const Hfont font = fontFor(appearance_);
    const Hgdi old = font != Hfont{} ? selectObject(dc, font) : Hgdi{};
    auto measure = [&] {
      // DT_CALCRECT draws nothing but fits the rectangle to the text. It widens past wrapWidth_
      // only when a single word does not fit, which is what the test below looks for.
      Rect r{0, 0, wrapWidth_, 0};
      drawText(dc, shown_.c_str(), static_cast<std::int32_t>(shown_.size()), r, kFormat | DT_CALCRECT);
      return r;
    };
    Rect measured = measure();
    if (measured.width() > wrapWidth_) {
      breakLines(dc);
      measured = measure();
    }
    width = measured.width();
    height = measured.height();
    // The old font goes back first, since a font must not be deleted while selected into a device
    // context.
    if (old != Hgdi{}) selectObject(dc, old);
    if (font != Hfont{}) deleteObject(font);
    releaseDC(kNoWindow, dc);
  }
  // Three pixels for each side, which paint takes off again: a 50 by 12 text gets a 56 by 18
  // window and is drawn in 50 by 12.
  if (appearance_ == kAppearanceButton) {
    width += 6;
    height += 6;
  }
  setWindowPos(getHwnd(), kNoWindow, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  invalidateRect(getHwnd(), nullptr, true);
}

std::size_t NativeStringItem::lastOverlongWord(Hdc dc) const {
  auto wider = [&](std::size_t from, std::size_t to) {
    Size size{};
    getTextExtentPoint32(dc, shown_.c_str() + from, static_cast<std::int32_t>(to - from), size);
    return size.cx > wrapWidth_;
  };
  std::size_t last = std::u16string::npos;
  std::size_t paragraph = 0;
  // The loop also runs with paragraph equal to the size (an empty text or one ending in LF);
  // paragraphEnd + 1 then ends it.
  while (paragraph <= shown_.size()) {
    std::size_t paragraphEnd = shown_.find(u'\n', paragraph);
    if (paragraphEnd == std::u16string::npos) paragraphEnd = shown_.size();
    std::size_t stop = paragraphEnd;
    // The CR of a CR LF pair is not measured as part of the last word.
    if (stop > paragraph && shown_[stop - 1] == u'\r') --stop;
    for (std::size_t i = paragraph; i < stop;) {
      // In "ab  cd" the first pass measures 0 to 2; the second starts at the space at 2, skips to
      // 4 and measures 4 to 6 without the spaces.
      std::size_t word = i;
      while (word < stop && shown_[word] == u' ') ++word;
      std::size_t wordEnd = word;
      while (wordEnd < stop && shown_[wordEnd] != u' ') ++wordEnd;
      // The first word of a paragraph starts its line with the spaces before it.
      if (wider(i == paragraph ? i : word, wordEnd)) last = word;
      i = wordEnd;
    }
    paragraph = paragraphEnd + 1;
  }
  return last;
}

void NativeStringItem::breakLines(Hdc dc) {
  // Found once, on the unbroken text. The index stays valid through all rounds because the lines
  // are gathered in out and shown_ is replaced only at the end.
  const std::size_t lastOverlong = lastOverlongWord(dc);
  std::u16string out;
  out.reserve(shown_.size() + shown_.size() / 8);
  // 40 units allow two inserted breaks, and 10 units allow one.
  const std::size_t rounds = std::max<std::size_t>(text_.size() / 16, 1);
  std::size_t start = 0;
  for (std::size_t round = 0; round < rounds; ++round) {
    std::int32_t sum = 0;
    std::size_t breakAt = 0;
    std::size_t stop = shown_.size();
    // Where the rest's first word (as drawText takes words) ends, when before the crossing.
    std::size_t firstWordEnd = std::u16string::npos;
    bool inWord = false;
    char32_t previous = 0;
    // A character at a time: a surrogate pair is measured whole and never broken.
    for (std::size_t i = start, units = 0; i < shown_.size(); i += units) {
      units = graphics::characterUnits(shown_, i);
      const char32_t c = graphics::codePointAt(shown_, i);
      if (firstWordEnd == std::u16string::npos) {
        // Leading spaces do not end the word: for a rest of " ab cd" it ends at the space after
        // "b".
        if (c == u'\n' || (c == u' ' && inWord)) firstWordEnd = i;
        if (c != u' ') inWord = true;
      }
      if (c == u'\n' || c == u'\r') sum = 0;
      Size size{};
      getTextExtentPoint32(dc, &shown_[i], static_cast<std::int32_t>(units), size);
      if (c != u'\n' && c != u'\r') sum += size.cx;
      // Noted before the width test, so a wide character that crosses the limit can itself move to
      // the next line.
      if (i > start && (wide(c) || wide(previous))) breakAt = i;
      if (sum > wrapWidth_) {
        stop = i;
        break;
      }
      // Reached only when the character still fits, so a space that crosses the limit gives no
      // break after itself.
      if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') breakAt = i + units;
      previous = c;
    }
    // The limit was never crossed, so the whole rest fits.
    if (stop == shown_.size()) break;
    // The rest still holds a word wider than a line: its first word, or one after it.
    const bool overlong = firstWordEnd == std::u16string::npos ||
                          (lastOverlong != std::u16string::npos && lastOverlong >= firstWordEnd);
    // Only words that fit are left, and drawText's own word wrap breaks between those.
    if (!overlong) break;
    // With 10-pixel characters and wrapWidth_ 50, "ab cdefgh" crosses at index 5 with breakAt 3,
    // so the line ends after the space; "abcdefgh" has breakAt 0 and is cut at 5.
    const std::size_t at = breakAt > start ? breakAt : stop;
    out.append(shown_, start, at - start);
    out.push_back(u'\n');
    start = at;
  }
  out.append(shown_, start, std::u16string::npos);
  shown_ = std::move(out);
}

void NativeStringItem::paint() {
  PaintStruct ps;
  const Hdc dc = beginPaint(getHwnd(), ps);
  Rect client = getClientRect(getHwnd());
  fillRect(dc, client, getSysColorBrush(COLOR_WINDOW));
  const Hfont font = fontFor(appearance_);
  const Hgdi old = font != Hfont{} ? selectObject(dc, font) : Hgdi{};
  if (appearance_ == kAppearanceButton) {
    drawFrameControl(dc, client, DFC_BUTTON, DFCS_BUTTONPUSH);
    client = {client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
  }
  setBkMode(dc, TRANSPARENT);
  setTextColor(dc, appearance_ == kAppearanceHyperlink ? rgb(0, 0, 255) : getSysColor(COLOR_WINDOWTEXT));
  drawText(dc, shown_.c_str(), static_cast<std::int32_t>(shown_.size()), client, kFormat);
  if (getFocus() == getHwnd()) drawFocusRect(dc, getClientRect(getHwnd()));
  if (old != Hgdi{}) selectObject(dc, old);
  if (font != Hfont{}) deleteObject(font);
  endPaint(getHwnd(), ps);
}

LResult NativeStringItem::handleMessage(std::uint32_t message, WParam, LParam, bool& handled) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background as erased; paint fills the whole client area itself, which avoids
      // flicker.
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      invalidateRect(getHwnd(), nullptr, true);
      // The repaint only shows or removes the focus rectangle; the message still gets its further
      // handling.
      handled = false;
      return 0;
    case WM_LBUTTONDOWN:
      // A tap focuses a focusable item, then fires its default command.
      takeFocusOnTap();
      fireDefaultCommand(this);
      return 0;
    default:
      handled = false;
      return 0;
  }
}

}  // namespace brevanic::forms
