// The List screen: the choices over the whole client area (24-pixel rows, as high as the
// manager's icons on an IMPLICIT list in the application manager's list mode) with its own
// scroll bar, focused as it is made with the cursor on the selected row of an IMPLICIT list,
// else on the first row.
//
// - Up, Down, Page Up, Page Down, Home and End move the cursor; a cursor that lands on a
//   row posts the list-focus event (12). Enter chooses the cursor row: the list-selection
//   event (11) with the row's new flag, and an IMPLICIT list's select command.
// - A tap moves the cursor to the row and reports the value (below), then chooses the row;
//   on an IMPLICIT list the pen held still instead opens the screen's commands as a context
//   menu at that point (the application manager's menu in its mode).
// - Reporting the value (a command chosen, the form window deactivated): an IMPLICIT list
//   selects the cursor row and posts the list-selection event with flag 1.
//
// Events carry the current screen's id (the list's own handle, which the class side knows
// the list by).
#pragma once

#include <cstdint>
#include <vector>

#include "forms/choice_list.h"

namespace brevanic::forms {

class NativeList final : public ChoiceListBase {
 public:
  static constexpr const char* kClassName = "NativeList";

  // A new list of that type over the form window's client area; null when the window could
  // not be made.
  static NativeList* create(window::Hwnd formWindow, std::int32_t type,
                            std::vector<ChoiceElement> elements, std::int32_t selectCommand);

  void fireStateChanged() override;
  void setSelectCommand(std::int32_t id) { selectCommand_ = id; }
  std::int32_t selectCommand() const { return selectCommand_; }

 private:
  explicit NativeList(std::int32_t type, std::int32_t rowHeight)
      : ChoiceListBase(type, rowHeight) {}
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
  void chosen(std::int32_t row) override;
  void cursorMoved(std::int32_t row) override;
  bool scalesIcons() const override { return managerMode_ && type_ == kChoiceImplicit; }
  // An IMPLICIT list's tap-and-hold: the screen's commands as a context menu at the point
  // pressed. False when the pen was lifted or moved first; true also when the list went
  // meanwhile.
  bool heldForMenu(window::LParam lParam);

  std::int32_t selectCommand_ = 0;
  bool managerMode_ = false;
};

}  // namespace brevanic::forms
