/*
 * Runs a modal list with a message loop of its own. The owner is disabled, a window with a
 * soft-key bar and a list is put over it, and messages are pumped until the shared Dialog is
 * marked done. The list's keys and taps and the window's commands all finish through Dialog::end,
 * which stores the answer the loop's caller gets. The window and the list both point to that
 * Dialog on the stack, so the window is destroyed before the function returns.
 */
#include "forms/popup_choice.h"

#include "forms/form_resources.h"
#include "shell/menu_bar.h"
#include "window/default_window_proc.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/input.h"
#include "window/message_numbers.h"
#include "window/message_queue.h"
#include "window/styles.h"
#include "window/system_colours.h"
#include "window/virtual_keys.h"
#include "window/window_class.h"
#include "window/window_position.h"
#include "window/window_tree.h"

namespace brevanic::forms {

using namespace window;

namespace {

constexpr std::int32_t kPopupRowHeight = 24;
constexpr std::int32_t kDone = 1;    // the Done button (IDOK)
constexpr std::int32_t kCancel = 2;  // IDCANCEL

// Lives on the stack of runPopupChoice. If end runs twice before the loop looks at done, the later
// value wins.
struct Dialog {
  Hwnd window = kNoWindow;
  bool done = false;
  std::int32_t result = -1;

  // Ends the loop with value; a posted message wakes it (an end inside a message sent from
  // another thread would otherwise wait for the next posted one).
  void end(std::int32_t value) {
    done = true;
    result = value;
    postMessage(window, WM_NULL, 0, 0);
  }
};

// The list inside the pop-up: an IMPLICIT list whose chosen row ends the dialog.
class NativeListForPopup final : public ChoiceListBase {
 public:
  static constexpr const char* kClassName = "NativeListForPopup";

  explicit NativeListForPopup(Dialog& dialog) : ChoiceListBase(kChoiceImplicit, kPopupRowHeight), dialog_(dialog) {}

  bool make(Hwnd parent, std::vector<ChoiceElement> elements, std::int32_t selected) {
    scrollBar_ = true;
    if (!createItemWindow(kClassName, WS_CHILD | WS_VISIBLE | WS_TABSTOP, getClientRect(parent),
                          parent))
      return false;
    // Every flag is rewritten, so at most one row is selected whatever the caller's flags were;
    // with selected -1 no index matches and none is.
    for (std::size_t i = 0; i < elements.size(); ++i)
      elements[i].selected = static_cast<std::int32_t>(i) == selected;
    setElements(std::move(elements));
    if (!elements_.empty()) {
      // Starting from no row makes the move to row 0 a change of cursor too.
      cursor_ = -1;
      moveCursor(selected >= 0 ? selected : 0);
    }
    setFocus(getHwnd());
    return true;
  }

 private:
  void chosen(std::int32_t row) override { dialog_.end(row); }
  void cursorMoved(std::int32_t) override { startMarquee(); }

  LResult handleMessage(std::uint32_t message, WParam wParam, LParam lParam, bool& handled) override {
    LResult result = 0;
    // The shared list handling goes first; the switch sees only what it leaves over.
    if (handleListMessage(message, wParam, lParam, result)) return result;
    switch (message) {
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        paintList();
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        invalidateRect(getHwnd(), nullptr, true);
        return 0;
      case WM_GETDLGCODE:
        // Asks dialog-style keyboard handling to leave all keys to the list, Enter included.
        return DLGC_WANTALLKEYS;
      case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
          dialog_.end(-1);
          return 0;
        }
        if (cursorKey(static_cast<std::uint32_t>(wParam))) return 0;
        break;
      case WM_CHAR:
        // 13 is the carriage return that translateMessage in the loop makes of the Enter key;
        // without that call Enter would choose nothing.
        if (wParam == 13) {
          choose(cursor_);
          return 0;
        }
        break;
      case WM_LBUTTONDOWN: {
        const std::int32_t row = rowAt(yFromLParam(lParam));
        // A tap that hits no row gives a negative number: it is swallowed and the list stays open.
        if (row >= 0) {
          moveCursor(row);
          choose(row);
        }
        return 0;
      }
      default:
        break;
    }
    handled = false;
    return 0;
  }

  Dialog& dialog_;
};

// The Dialog pointer arrives with WM_NCCREATE, which then goes on to the default procedure so that
// creation continues. Messages sent before it find a null pointer and get default handling only.
LResult dialogProc(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (message == WM_NCCREATE) {
    const auto* cs = reinterpret_cast<const CreateStruct*>(lParam);
    setWindowLong(window, GWL_USERDATA, reinterpret_cast<std::intptr_t>(cs->createParams));
  }
  auto* dialog = reinterpret_cast<Dialog*>(getWindowLong(window, GWL_USERDATA));
  if (dialog != nullptr && message == WM_COMMAND &&
      (loWord(wParam) == kDone || loWord(wParam) == kCancel)) {
    dialog->end(-1);
    return 0;
  }
  return defWindowProc(window, message, wParam, lParam);
}

}  // namespace

std::int32_t runPopupChoice(Hwnd owner, const std::vector<ChoiceElement>& elements,
                            std::int32_t selected) {
  if (elements.empty()) return -1;
  ensureClass(kPopupChoiceClass, dialogProc, COLOR_WINDOW);
  Dialog dialog;
  const Rect place = getWindowRect(owner);
  // Read before the owner is disabled, since that and the new window can change the focus.
  const Hwnd focusBefore = getFocus();
  // Remembered so that an owner that was already disabled stays so afterwards.
  const bool ownerWasEnabled = isWindowEnabled(owner);
  if (ownerWasEnabled) enableWindow(owner, false);
  const Hwnd window = createWindowEx(0, kPopupChoiceClass, u"", WS_POPUP | WS_VISIBLE, place.left,
                                     place.top, place.width(), place.height(), owner, 0, &dialog);
  if (window == kNoWindow) {
    if (ownerWasEnabled) enableWindow(owner, true);
    return -1;
  }
  // Dialog::end posts to this window, so it is set before the list exists and can end the dialog.
  dialog.window = window;
  const Hwnd bar = shell::shCreateMenuBar({window, kPopupMenuBar, &formResources()});
  std::vector<ChoiceElement> copy;
  copy.reserve(elements.size());
  // The list rewrites the selected flags, so it gets clones and the caller's elements stay as they
  // are.
  for (const ChoiceElement& e : elements) copy.push_back(e.clone());
  // The list's object goes with its window.
  auto* list = new NativeListForPopup(dialog);
  if (!list->make(window, std::move(copy), selected)) {
    // Without a window nothing else would free the object. Ending the dialog here skips the loop
    // but still runs the whole clean-up below.
    delete list;
    dialog.end(-1);
  }
  Message msg;
  bool quit = false;
  while (!dialog.done) {
    if (!getMessage(msg)) {
      quit = true;
      break;
    }
    translateMessage(msg);
    dispatchMessage(msg);
  }
  // Enabled before the pop-up goes: destroying the active window while its owner is disabled would
  // let the platform activate some other window.
  if (ownerWasEnabled) enableWindow(owner, true);
  if (bar != kNoWindow) destroyWindow(bar);
  destroyWindow(window);
  // The window that had the focus may have been destroyed while the loop ran.
  if (focusBefore != kNoWindow && isWindow(focusBefore)) setFocus(focusBefore);
  if (quit) {
    // The loop consumed the quit message, so it is posted again with its exit code for the loop
    // outside.
    postQuitMessage(static_cast<std::int32_t>(msg.wParam));
    return -1;
  }
  return dialog.result;
}

}  // namespace brevanic::forms
