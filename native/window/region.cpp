/*
 * Cuts a rectangle out of a region by replacing each overlapped member with up to four pieces, and
 * joins members into bounds.
 */
#include "window/region.h"

namespace brevanic::window::detail {

void subtractRect(std::vector<Rect>& region, const Rect& cut) {
  std::vector<Rect> out;
  out.reserve(region.size() + 4);
  for (const Rect& r : region) {
    const Rect i = intersect(r, cut);
    if (i.empty()) {
      out.push_back(r);
      continue;
    }
    // Top and bottom strips take the full width, side strips only the cut's height, so pieces stay
    // disjoint: {0,0,10,10} less {2,2,8,8} leaves 10x2, 10x2, 2x6 and 2x6.
    if (r.top < i.top) out.push_back({r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back({r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back({r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back({i.right, i.top, r.right, i.bottom});
  }
  region.swap(out);
}

Rect regionBounds(const std::vector<Rect>& region) {
  Rect bounds;
  for (const Rect& r : region) bounds = unite(bounds, r);
  return bounds;
}

}  // namespace brevanic::window::detail
