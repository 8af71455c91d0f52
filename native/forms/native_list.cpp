#include "forms/native_list.h"

#include "forms/command_manager.h"
#include "forms/form_events.h"
#include "forms/form_messages.h"
#include "forms/form_window.h"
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
  const std::int32_t first = type == kChoiceImplicit && list->selected_ >= 0 ? list->selected_ : 0;
  if (!list->elements_.empty()) {
    list->cursor_ = -1;
    list->moveCursor(first);
  }
  setFocus(list->getHwnd());
  return list;
}

void NativeList::fireStateChanged() {
  if (type_ != kChoiceImplicit || cursor_ < 0) return;
  setSelected(cursor_, true);
  NativeUI_postListSelectionEvent(screenId(), cursor_, true);
}

void NativeList::chosen(std::int32_t row) {
  NativeUI_postListSelectionEvent(screenId(), row, elements_[static_cast<std::size_t>(row)].selected);
  if (type_ == kChoiceImplicit && selectCommand_ != 0)
    if (CommandManager* commands = formCommandManager())
      commands->onCommand(static_cast<std::uint32_t>(selectCommand_));
}

void NativeList::cursorMoved(std::int32_t row) {
  if (row >= 0) NativeUI_postListFocusEvent(screenId(), row);
  startMarquee();
}

bool NativeList::keyDown(std::uint32_t vk) {
  if (elements_.empty()) return vk == VK_UP || vk == VK_DOWN;
  switch (vk) {
    case VK_UP: moveCursor(cursor_ - 1); return true;
    case VK_DOWN: moveCursor(cursor_ + 1); return true;
    case VK_PRIOR: moveCursor(cursor_ - visibleRows()); return true;
    case VK_NEXT: moveCursor(cursor_ + visibleRows()); return true;
    case VK_HOME: moveCursor(0); return true;
    case VK_END: moveCursor(static_cast<std::int32_t>(elements_.size()) - 1); return true;
    default: return false;
  }
}

void NativeList::paint() {
  PaintStruct ps;
  const Hdc dc = beginPaint(getHwnd(), ps);
  paintRows(dc, getClientRect(getHwnd()), getFocus() == getHwnd());
  endPaint(getHwnd(), ps);
}

LResult NativeList::handleMessage(std::uint32_t message, WParam wParam, LParam lParam,
                                  bool& handled) {
  LResult result = 0;
  if (handleListMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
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
      if (keyDown(static_cast<std::uint32_t>(wParam))) return 0;
      break;
    case WM_CHAR:
      if (wParam == 13) {
        choose(cursor_);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: {
      const std::int32_t row = rowAt(yFromLParam(lParam));
      if (getFocus() != getHwnd()) setFocus(getHwnd());
      if (row < 0) return 0;
      moveCursor(row);
      fireStateChanged();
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
