/*
 * Intersects rectangles and finds the bounding rectangle of two; an empty result becomes the
 * default Rect, so crossed edges such as left 10, right 5 don't travel further.
 */
#include <algorithm>

#include "window/types.h"

namespace brevanic::window {

Rect intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return r.empty() ? Rect{} : r;
}

Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b.empty() ? Rect{} : b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace brevanic::window
