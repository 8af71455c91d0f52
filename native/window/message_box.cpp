/*
 * Shows a modal box and keeps a list of beeps. messageBox builds a Box on its stack, has layOut
 * compute the rectangles, then creates a window that carries the Box's address. Its loop
 * dispatches messages to boxProc, which paints from the Box, moves the selection or records an
 * answer; once done is set, messageBox destroys the window. Layout must come before creation,
 * because painting and hit testing both read its rectangles.
 */
#include "window/message_box.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/debug_output.h"
#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/gdi_text.h"
#include "window/input.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/screen.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/system_metrics.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::window {

namespace {

constexpr const char* kClassName = "BrevanicMessageBox";
constexpr std::int32_t kMargin = 8;        // screen edge to box, box edge to contents
constexpr std::int32_t kIconSize = 24;
constexpr std::int32_t kButtonHeight = 24;
constexpr std::int32_t kButtonGap = 6;

struct Button {
  std::int32_t id;
  const char16_t* label;
};

struct Box {
  std::u16string text;
  std::u16string caption;
  std::uint32_t icon = 0;
  std::vector<Button> buttons;
  std::size_t selected = 0;
  std::int32_t answer = 0;
  bool done = false;
  std::int32_t captionHeight = 0;
  Rect textRect;     // client coordinates
  Rect buttonsRect;  // client coordinates
};

// The list is never empty, which buttonRect's division and the selection's modulo rely on. Its
// order is the order on screen, left to right, and the one the default-button index counts in.
std::vector<Button> buttonsOf(std::uint32_t type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO:
      return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
    default:
      return {{IDOK, u"OK"}};
  }
}

Box* boxOf(Hwnd window) { return reinterpret_cast<Box*>(getWindowLong(window, GWL_USERDATA)); }

// Splits the row evenly after taking out the gaps; the division rounds down, so a few pixels may
// stay unused at the right. A row 206 wide with three buttons gives (206 - 12) / 3 = 64, with left
// edges 70 apart and 2 pixels over.
Rect buttonRect(const Box& box, std::size_t i) {
  const std::int32_t n = static_cast<std::int32_t>(box.buttons.size());
  const std::int32_t width = (box.buttonsRect.width() - (n - 1) * kButtonGap) / n;
  const std::int32_t left = box.buttonsRect.left + static_cast<std::int32_t>(i) * (width + kButtonGap);
  return {left, box.buttonsRect.top, left + width, box.buttonsRect.bottom};
}

// The icon: a filled disc in the alert's colour with its letter.
void paintIcon(Hdc dc, std::uint32_t icon, std::int32_t x, std::int32_t y) {
  ColorRef colour;
  const char16_t* letter;
  switch (icon) {
    case MB_ICONHAND:
      colour = rgb(192, 0, 0);
      letter = u"x";
      break;
    case MB_ICONQUESTION:
      colour = rgb(0, 64, 160);
      letter = u"?";
      break;
    case MB_ICONEXCLAMATION:
      colour = rgb(224, 160, 0);
      letter = u"!";
      break;
    default:
      colour = rgb(0, 64, 160);
      letter = u"i";
      break;
  }
  const Hbrush brush = createSolidBrush(colour);
  const Hgdi oldBrush = selectObject(dc, brush);
  const Hgdi oldPen = selectObject(dc, getStockObject(NULL_PEN));
  ellipse(dc, x, y, x + kIconSize, y + kIconSize);
  // The brush must be out of the device context before it is deleted, so the old objects go back
  // first.
  selectObject(dc, oldPen);
  selectObject(dc, oldBrush);
  deleteObject(brush);
  LogFont bold;
  bold.height = -16;
  bold.weight = FW_BOLD;
  const Hfont font = createFontIndirect(bold);
  const Hgdi oldFont = selectObject(dc, font);
  setBkMode(dc, TRANSPARENT);
  setTextColor(dc, rgb(255, 255, 255));
  Rect r{x, y, x + kIconSize, y + kIconSize};
  drawText(dc, letter, -1, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  selectObject(dc, oldFont);
  deleteObject(font);
}

void paint(Hwnd window, const Box& box) {
  PaintStruct ps;
  const Hdc dc = beginPaint(window, ps);
  const Rect client = getClientRect(window);
  // The window is a popup without a caption style, so the bar is drawn here, at the top of the
  // client area.
  fillRect(dc, {0, 0, client.width(), box.captionHeight}, getSysColorBrush(COLOR_ACTIVECAPTION));
  setBkMode(dc, TRANSPARENT);
  setTextColor(dc, getSysColor(COLOR_CAPTIONTEXT));
  Rect caption{kMargin / 2, 0, client.width() - kMargin / 2, box.captionHeight};
  drawText(dc, box.caption.c_str(), -1, caption,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (box.icon != 0) paintIcon(dc, box.icon, kMargin, box.captionHeight + kMargin);
  // Set after the icon, because paintIcon leaves the text colour white.
  setTextColor(dc, getSysColor(COLOR_WINDOWTEXT));
  Rect text = box.textRect;
  drawText(dc, box.text.c_str(), -1, text, DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    const Rect r = buttonRect(box, i);
    drawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONPUSH);
    setTextColor(dc, getSysColor(COLOR_BTNTEXT));
    Rect label = r;
    drawText(dc, box.buttons[i].label, -1, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (i == box.selected) drawFocusRect(dc, {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
  }
  endPaint(window, ps);
}

// Only records the answer; messageBox destroys the window once the dispatch that led here returns.
void choose(Box& box, std::int32_t id) {
  box.answer = id;
  box.done = true;
}

LResult boxProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_NCCREATE) {
    // The Box's address arrives with WM_NCCREATE and is stored before boxOf reads it below. A
    // message that comes earlier finds null and gets the default handling.
    const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
    setWindowLong(window, GWL_USERDATA, reinterpret_cast<std::intptr_t>(cs->createParams));
  }
  Box* box = boxOf(window);
  if (box == nullptr) return defWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      paint(window, *box);
      return 0;
    case WM_KEYDOWN: {
      const std::size_t n = box->buttons.size();
      switch (wParam) {
        case VK_LEFT:
        case VK_UP:
          // Adding n - 1 steps back without going below zero in an unsigned type: from 0 with
          // three buttons, (0 + 2) % 3 = 2, the last one.
          box->selected = (box->selected + n - 1) % n;
          invalidateRect(window, &box->buttonsRect, true);
          return 0;
        case VK_RIGHT:
        case VK_DOWN:
        case VK_TAB:
          box->selected = (box->selected + 1) % n;
          invalidateRect(window, &box->buttonsRect, true);
          return 0;
        case VK_RETURN:
        case VK_ACTION:
          choose(*box, box->buttons[box->selected].id);
          return 0;
        case VK_ESCAPE:
          for (const Button& b : box->buttons)
            if (b.id == IDCANCEL || (n == 1 && b.id == IDOK)) choose(*box, b.id);
          return 0;
        default:
          return 0;
      }
    }
    case WM_LBUTTONUP: {
      const Point p{xFromLParam(lParam), yFromLParam(lParam)};
      // Tests the same rectangles that paint draws, so a release in a gap or outside the row
      // chooses nothing and the box stays open.
      for (std::size_t i = 0; i < box->buttons.size(); ++i)
        if (buttonRect(*box, i).contains(p)) choose(*box, box->buttons[i].id);
      return 0;
    }
    default:
      return defWindowProc(window, message, wParam, lParam);
  }
}

void registerBoxClass() {
  ensureClass(kClassName, boxProc, COLOR_WINDOW);
}

// Lays the box out for the screen; answers its window rectangle.
Rect layOut(Box& box) {
  const std::int32_t screenWidth = screen().width();
  const std::int32_t width = screenWidth - 2 * kMargin;
  const std::int32_t inner = width - 2;  // inside the border
  box.captionHeight = getSystemMetrics(SM_CYCAPTION);
  const std::int32_t textLeft = kMargin + (box.icon != 0 ? kIconSize + kMargin : 0);
  Rect text{textLeft, box.captionHeight + kMargin, inner - kMargin, box.captionHeight + kMargin};
  const Hdc dc = getDC(kNoWindow);
  // DT_CALCRECT only measures, setting the copy to the wrapped height. The other flags match those
  // in paint, so that lines break at the same places there.
  Rect measured = text;
  drawText(dc, box.text.c_str(), -1, measured,
           DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  releaseDC(kNoWindow, dc);
  text.bottom = text.top + std::max(measured.height(), box.icon != 0 ? kIconSize : 0);
  box.textRect = text;
  box.buttonsRect = {kMargin, text.bottom + kMargin, inner - kMargin,
                     text.bottom + kMargin + kButtonHeight};
  // The 2 is the border, one pixel on each side. With a caption of 20 and text 30 high, the text
  // spans 28 to 58, the buttons 66 to 90, and the height is 100; on a screen 320 high the box
  // starts at 110.
  const std::int32_t height = std::min(box.buttonsRect.bottom + kMargin + 2, screen().height());
  const std::int32_t top = std::max((screen().height() - height) / 2, 0);
  return {kMargin, top, kMargin + width, top + height};
}

std::mutex beepMutex;
std::vector<std::uint32_t>& beeps() {
  // Allocated once and never freed, so the list stays usable while static objects are destroyed at
  // exit. Callers hold beepMutex.
  static auto* const instance = new std::vector<std::uint32_t>;
  return *instance;
}

}  // namespace

std::int32_t messageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption,
                        std::uint32_t type) {
  registerBoxClass();
  Box box;
  box.text = text;
  box.caption = caption;
  box.icon = type & MB_ICONMASK;
  box.buttons = buttonsOf(type);
  // Clamped to the last button: MB_DEFBUTTON3 with MB_YESNO gives index 2, cut to 1, so No is
  // selected.
  box.selected = std::min<std::size_t>((type & MB_DEFMASK) >> 8, box.buttons.size() - 1);
  const Rect r = layOut(box);

  const Hwnd focusBefore = getFocus();
  // Remembered so that an owner that was already disabled, say by an outer box, is not enabled
  // when this one closes.
  const bool ownerWasEnabled = owner != kNoWindow && isWindowEnabled(owner);
  if (ownerWasEnabled) enableWindow(owner, false);
  const Hwnd window = createWindowEx((type & MB_TOPMOST) != 0 ? WS_EX_TOPMOST : 0, kClassName,
                                     caption, WS_POPUP | WS_BORDER | WS_VISIBLE, r.left, r.top,
                                     r.width(), r.height(), owner, 0, &box);
  if (window == kNoWindow) {
    if (ownerWasEnabled) enableWindow(owner, true);
    return 0;
  }
  setFocus(window);
  Message msg;
  bool quit = false;
  // Dispatches whatever the thread takes, not just the box's own messages, so its other windows go
  // on painting and getting timers meanwhile.
  while (!box.done) {
    if (!getMessage(msg)) {
      quit = true;
      break;
    }
    translateMessage(msg);
    dispatchMessage(msg);
  }
  if (ownerWasEnabled) enableWindow(owner, true);
  destroyWindow(window);
  // A handler run by the loop may have destroyed that window in the meantime.
  if (focusBefore != kNoWindow && isWindow(focusBefore)) setFocus(focusBefore);
  if (quit) {
    postQuitMessage(static_cast<std::int32_t>(msg.wParam));
    return 0;
  }
  return box.answer;
}

bool messageBeep(std::uint32_t type) {
  {
    std::lock_guard lock(beepMutex);
    beeps().push_back(type);
  }
  platform::trace_write("beep " + std::to_string(type) + "\n");
  return true;
}

std::vector<std::uint32_t> takeBeeps() {
  std::lock_guard lock(beepMutex);
  std::vector<std::uint32_t> out;
  // Swapping hands over the entries in beep order and leaves the list empty, so each beep is taken
  // once.
  out.swap(beeps());
  return out;
}

}  // namespace brevanic::window
