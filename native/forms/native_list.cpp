/*
 * Runs the list that fills a whole screen: it turns keys, taps and focus changes into cursor
 * moves, selection events and commands. create builds the window, then fills in the elements and
 * places the cursor before taking the focus. Messages go to the common list handling first and
 * then to the switch here; what neither takes falls back to the shared item handling. Events carry
 * the id of the screen that owns the current commands.
 */
#include "forms/native_list.h"

#include "forms/command_manager.h"
#include "forms/form_events.h"
#include "forms/form_messages.h"
#include "forms/form_window.h"
#include "shell/gesture.h"
#include "window/device_context.h"
#include "window/focus.h"
#include "window/message_numbers.h"
#include "window/styles.h"
#include "window/virtual_keys.h"
#include "window/window_position.h"

namespace brevanic::forms {

using namespace window;

namespace {

constexpr std::int32_t kListRowHeight = 24;

std::int32_t screenId() {
  const CommandManager* commands = formCommandManager();
  return commands != nullptr ? commands->ownerId() : 0;
}

}  // namespace

NativeList* NativeList::create(Hwnd formWindow, std::int32_t type,
                               std::vector<ChoiceElement> elements, std::int32_t selectCommand) {
  const CommandManager* commands = formCommandManager();
  const bool managerMode = commands != nullptr && commands->managerMenu();
  auto* list = new NativeList(type, managerMode && type == kChoiceImplicit ? managerIconSize()
                                                                          : kListRowHeight);
  list->managerMode_ = managerMode;
  list->layout = kLayoutFill;
  list->selectCommand_ = selectCommand;
  list->scrollBar_ = true;
  const Rect client = getClientRect(formWindow);
  if (!list->createItemWindow(kClassName, WS_CHILD | WS_VISIBLE | WS_TABSTOP, client, formWindow)) {
    delete list;
    return nullptr;
  }
  list->setElements(std::move(elements));
  // An implicit list opens on its selected row; the other types, or a list with nothing selected,
  // open on row 0.
  const std::int32_t first = type == kChoiceImplicit && list->selected_ >= 0 ? list->selected_ : 0;
  if (!list->elements_.empty()) {
    list->cursor_ = -1;
    list->moveCursor(first);
  }
  setFocus(list->getHwnd());
  return list;
}

void NativeList::fireStateChanged() {
  // For an implicit list the cursor row is the selection, so reporting the state first selects
  // that row.
  if (type_ != kChoiceImplicit || cursor_ < 0) return;
  setSelected(cursor_, true);
  NativeUI_postListSelectionEvent(screenId(), cursor_, true);
}

void NativeList::chosen(std::int32_t row) {
  // The row is used as an index unchecked, so it must be a valid one. The selection is posted
  // before the command runs.
  NativeUI_postListSelectionEvent(screenId(), row, elements_[static_cast<std::size_t>(row)].selected);
  if (type_ == kChoiceImplicit && selectCommand_ != 0)
    if (CommandManager* commands = formCommandManager())
      commands->onCommand(static_cast<std::uint32_t>(selectCommand_));
}

void NativeList::cursorMoved(std::int32_t row) {
  if (row >= 0) NativeUI_postListFocusEvent(screenId(), row);
  startMarquee();
}

bool NativeList::heldForMenu(LParam lParam) {
  const Point down{xFromLParam(lParam), yFromLParam(lParam)};
  // The handle is copied beforehand because the object may be deleted during the call; the check
  // after it compares pointers without touching the object.
  const std::int32_t self = handle();
  const LResult gesture = shell::shRecognizeGesture({getHwnd(), down, shell::SHRG_RETURNCMD});
  // The screen may have gone while the pen was followed: nothing is left to do.
  if (findItem(self) != this) return true;
  if (gesture != shell::GN_CONTEXTMENU) return false;
  Point screenPoint = down;
  // The tap is in client coordinates, while the popup is given a screen position.
  mapWindowPoints(getHwnd(), kNoWindow, &screenPoint, 1);
  if (CommandManager* commands = formCommandManager()) commands->showCommandPopup(screenPoint, getHwnd());
  return true;
}


LResult NativeList::handleMessage(std::uint32_t message, WParam wParam, LParam lParam,
                                  bool& handled) {
  LResult result = 0;
  if (handleListMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND:
      // Answering 1 tells the system that the background is done, which leaves all drawing to
      // paintList.
      return 1;
    case WM_PAINT:
      paintList();
      return 0;
    case WM_SIZE:
      setTopRow(top_);
      updateScrollBar();
      return 0;
    case WM_SETFOCUS:
      invalidateRect(getHwnd(), nullptr, true);
      startMarquee();
      return 0;
    case WM_KILLFOCUS:
      stopMarquee();
      invalidateRect(getHwnd(), nullptr, true);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      // A key that cursorKey does not take goes on to the shared handling, where Up and Down move
      // between items.
      if (cursorKey(static_cast<std::uint32_t>(wParam))) return 0;
      break;
    case WM_CHAR:
      if (wParam == 13) {
        // Enter ends here, so the shared handling does not fire the default command for a list as
        // well.
        choose(cursor_);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: {
      const std::int32_t row = rowAt(yFromLParam(lParam));
      takeFocusOnTap();
      // A tap outside the rows just takes the focus.
      if (row < 0) return 0;
      moveCursor(row);
      fireStateChanged();
      // The tapped row is already selected when the menu opens. After true the list may no longer
      // exist, so nothing may touch it before the return.
      if (type_ == kChoiceImplicit && heldForMenu(lParam)) return 0;
      choose(row);
      return 0;
    }
    default:
      break;
  }
  handled = false;
  return 0;
}

}  // namespace brevanic::forms
