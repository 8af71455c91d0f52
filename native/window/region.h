// Inside the window system: a region as disjoint rectangles, enough for visibility clips.
#pragma once

#include <vector>

#include "window/types.h"

namespace brevanic::window::detail {

// Removes `cut` from every rectangle of the region, keeping the pieces disjoint.
void subtractRect(std::vector<Rect>& region, const Rect& cut);
// The bounding rectangle of the region.
Rect regionBounds(const std::vector<Rect>& region);

}  // namespace brevanic::window::detail
