// The pop-up list of a POPUP choice group: a modal window over the form window's place
// (class "PopupChoiceGroup", which the form window does not take for another program) that
// lists a copy of the group's elements as an IMPLICIT list with the cursor on the selected
// row, and a bar whose left soft key is "Done". Choosing a row (Enter or a tap) ends it
// with the row; Done and the back key end it with -1. Messages sent from other threads are
// served meanwhile. UI thread.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/choice_list.h"
#include "window/types.h"

namespace brevanic::forms {

inline constexpr const char* kPopupChoiceClass = "PopupChoiceGroup";

// Runs the pop-up list over `owner` (the form window); answers the chosen row or -1.
std::int32_t runPopupChoice(window::Hwnd owner, const std::vector<ChoiceElement>& elements,
                            std::int32_t selected);

}  // namespace brevanic::forms
