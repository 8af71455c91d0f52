/*
 * Answers the messages that window procedures leave unhandled, and calls saved procedures. Window
 * text lives in the shared window record, which two helpers read and write under the window
 * manager's mutex; they hand back a copy or a flag, so shell notification, focus changes and
 * drawing run after the lock is released. Painting passes through here twice: WM_PAINT calls
 * beginPaint, which sends WM_ERASEBKGND to the same window, and that message fills the class
 * background.
 */
#include "window/default_window_proc.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "window/device_context.h"
#include "window/focus.h"
#include "window/gdi_drawing.h"
#include "window/message_numbers.h"
#include "window/scroll_bar.h"
#include "window/scroll_bar_track.h"
#include "window/shell_hook.h"
#include "window/styles.h"
#include "window/window_manager.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::window {

namespace {

// Answers whether the window is a top-level one whose text changed.
bool storeText(Hwnd window, const char16_t* text) {
  detail::WindowManager& m = detail::manager();
  std::lock_guard lock(m.mutex);
  detail::WindowRecord* r = m.find(window);
  if (r == nullptr) return false;
  // Null counts as empty text. Unchanged text answers false, so setting the same title twice in a
  // row notifies the shell at most once.
  const std::u16string_view next = text == nullptr ? u"" : text;
  if (r->text == next) return false;
  r->text.assign(next);
  return (r->style & WS_CHILD) == 0;
}

std::u16string readText(Hwnd window) {
  detail::WindowManager& m = detail::manager();
  std::lock_guard lock(m.mutex);
  const detail::WindowRecord* r = m.find(window);
  return r == nullptr ? std::u16string() : r->text;
}

}  // namespace

LResult defWindowProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
      if (cs != nullptr) storeText(window, cs->name);
      return 1;
    }
    case WM_SETTEXT:
      if (storeText(window, reinterpret_cast<const char16_t*>(lParam)))
        detail::notifyShell(HSHELL_REDRAW, window);
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LResult>(readText(window).size());
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (buffer == nullptr || wParam == 0) return 0;
      const std::u16string text = readText(window);
      // One place is kept for the terminator: with the text "hello" and a wParam of 4, three
      // characters are copied, buffer[3] becomes 0 and the answer is 3.
      const std::size_t n = std::min<std::size_t>(text.size(), wParam - 1);
      std::memcpy(buffer, text.data(), n * sizeof(char16_t));
      buffer[n] = 0;
      return static_cast<LResult>(n);
    }
    case WM_CLOSE:
      destroyWindow(window);
      return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam != HTVSCROLL) return 0;
      return detail::trackVScroll(window, {xFromLParam(lParam), yFromLParam(lParam)});
    case WM_ERASEBKGND: {
      std::uintptr_t background;
      {
        detail::WindowManager& m = detail::manager();
        std::lock_guard lock(m.mutex);
        const detail::WindowRecord* r = m.find(window);
        if (r == nullptr) return 0;
        background = r->windowClass->background;
      }
      // Without a class brush nothing is filled, and when beginPaint sent the message, this 0
      // makes it set paint.erase to true.
      if (background == 0) return 0;
      return fillRect(static_cast<Hdc>(wParam), getClientRect(window),
                      Hbrush{static_cast<std::uint32_t>(background)})
                 ? 1
                 : 0;
    }
    case WM_PAINT: {
      PaintStruct paint;
      beginPaint(window, paint);
      endPaint(window, paint);
      return 0;
    }
    case WM_ACTIVATE:
      if (loWord(wParam) != WA_INACTIVE) {
        const Hwnd focus = getFocus();
        // Focus on the window itself or inside it stays put, so reactivating a window does not
        // take the focus away from the control that had it.
        if (focus != window && !isChild(window, focus)) setFocus(window);
      }
      return 0;
    default:
      return 0;
  }
}

LResult callWindowProc(WindowProc proc, Hwnd window, std::uint32_t message, WParam wParam,
                       LParam lParam) {
  return proc == nullptr ? 0 : proc(window, message, wParam, lParam);
}

}  // namespace brevanic::window
