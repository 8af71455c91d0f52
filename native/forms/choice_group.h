// The choice group: a form item of 20-pixel rows as wide as the form (as high as its rows;
// one row for a POPUP group), EXCLUSIVE, MULTIPLE or POPUP.
//
// - Up and Down move the cursor inside an EXCLUSIVE or MULTIPLE group, scrolling the form so
//   that the row stays in view; at the first or last row, and in a POPUP group, they move
//   between the form's items. Enter chooses the cursor row (no default command), posting
//   the choice-selection event (17) with the row's new flag; a tap focuses the group and
//   chooses the row tapped.
// - A POPUP group shows its selected element with a small arrow at the right; Enter, or a
//   tap while it has the focus, opens the pop-up list of its elements (popup_choice.h). A
//   row chosen there is selected and posted with flag 1; Done or Back leave the selection.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/choice_list.h"

namespace brevanic::forms {

class NativeChoiceGroup final : public ChoiceListBase {
 public:
  static constexpr const char* kClassName = "NativeChoiceGroup";
  static constexpr std::int32_t kRowHeight = 20;

  // A new group at (0, 1000) as wide as `width`; null when the window could not be made.
  static NativeChoiceGroup* create(window::Hwnd formWindow, std::int32_t type,
                                   std::vector<ChoiceElement> elements, std::int32_t width,
                                   std::int32_t layout);
  // Takes new values for reuse from a pool (of the same kind: POPUP or not).
  void reset(std::vector<ChoiceElement> elements, std::int32_t width, std::int32_t layout);

  ItemPool pool() const override {
    return type_ == kChoicePopup ? ItemPool::popupChoiceGroup : ItemPool::choiceGroup;
  }
  void releaseResources() override;

 private:
  explicit NativeChoiceGroup(std::int32_t type) : ChoiceListBase(type, kRowHeight) {}
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
  void chosen(std::int32_t row) override;
  void elementsChanged() override;
  // Moves the cursor by one row inside the group; false at its end (or for a POPUP group).
  bool stepCursor(bool down);
  void openPopup();
  void paint();

  std::int32_t width_ = 0;
};

}  // namespace brevanic::forms
