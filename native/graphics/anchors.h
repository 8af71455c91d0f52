// Which anchors class code may pass. 0 stands for TOP with LEFT.
//
// Text: exactly one of LEFT, HCENTER, RIGHT with exactly one of TOP, BOTTOM, BASELINE;
// VCENTER is refused. Images: exactly one horizontal with exactly one of TOP, VCENTER,
// BOTTOM; BASELINE is refused. No bit above BASELINE.
#pragma once

#include <cstdint>

#include "graphics/clip.h"

namespace brevanic::graphics {

namespace anchor_rules {
constexpr bool oneOf(std::int32_t anchor, std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int32_t bits = anchor & (a | b | c);
  return bits == a || bits == b || bits == c;
}
constexpr std::int32_t kHorizontal = kAnchorLeft | kAnchorHCenter | kAnchorRight;
}  // namespace anchor_rules

constexpr bool validTextAnchor(std::int32_t anchor) {
  using namespace anchor_rules;
  if (anchor == 0) return true;
  return (anchor & ~(kHorizontal | kAnchorTop | kAnchorBottom | kAnchorBaseline)) == 0 &&
         oneOf(anchor, kAnchorLeft, kAnchorHCenter, kAnchorRight) &&
         oneOf(anchor, kAnchorTop, kAnchorBottom, kAnchorBaseline);
}

constexpr bool validImageAnchor(std::int32_t anchor) {
  using namespace anchor_rules;
  if (anchor == 0) return true;
  return (anchor & ~(kHorizontal | kAnchorTop | kAnchorVCenter | kAnchorBottom)) == 0 &&
         oneOf(anchor, kAnchorLeft, kAnchorHCenter, kAnchorRight) &&
         oneOf(anchor, kAnchorTop, kAnchorVCenter, kAnchorBottom);
}

}  // namespace brevanic::graphics
