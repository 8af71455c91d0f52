// The image budget's setting, "com.vorx.imagebufferlimit": the bytes of image pixels a
// MIDlet may hold at once. The start refuses a value given on the command line that does not
// parse; the budget (graphics/image_budget.h) reads it on its first charge.
#pragma once

#include <cstdint>

namespace brevanic::system {

inline constexpr const char* kImageBudgetSetting = "com.vorx.imagebufferlimit";
// What the budget holds to when the setting names no limit it can use.
inline constexpr std::uint64_t kDefaultImageBudget = 2 * 1048576;
// The smallest limit: the platform's own pictures (the manager's and a session's splash
// screens of 180x140, their copies scaled to a small screen, the icons) take up to about
// 210 KB; below this they would fail before any MIDlet could. A screen's own picture is not
// counted (graphics/image_surface.h).
inline constexpr std::uint64_t kLeastImageBudget = 256 * 1024;

// The limit a value names: a decimal number with an optional suffix K/k (x1024) or M/m
// (x1048576), kLeastImageBudget to 2147483647 bytes. 0 for anything else (empty, a sign,
// another suffix, too small, too large).
std::uint64_t parseImageBufferLimit(const char* value);

}  // namespace brevanic::system
