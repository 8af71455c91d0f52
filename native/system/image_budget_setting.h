// The image budget's setting, "com.vorx.imagebufferlimit": the bytes of image pixels a
// MIDlet may hold at once. The start refuses a value given on the command line that does not
// parse; the budget (graphics/image_budget.h) reads it on its first charge.
#pragma once

#include <cstdint>

namespace brevanic::system {

inline constexpr const char* kImageBudgetSetting = "com.vorx.imagebufferlimit";
// What the budget holds to when the setting names no limit it can use.
inline constexpr std::uint64_t kDefaultImageBudget = 2 * 1048576;

// The limit a value names: a decimal number from 1 with an optional suffix K/k (x1024) or
// M/m (x1048576), at most 2147483647 bytes. 0 for anything else (empty, zero, a sign,
// another suffix, too large).
std::uint64_t parseImageBufferLimit(const char* value);

}  // namespace brevanic::system
