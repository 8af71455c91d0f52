// The device's keys: MIDP key codes and the game actions (the virtual keys that produce
// them are the window system's, window/virtual_keys.h).
#pragma once

#include <cstdint>

namespace brevanic::keys {

// MIDP key codes besides the digits 48-57, '#' 35 and '*' 42.
inline constexpr std::int32_t kUp = -1;
inline constexpr std::int32_t kDown = -2;
inline constexpr std::int32_t kLeft = -3;
inline constexpr std::int32_t kRight = -4;
inline constexpr std::int32_t kSelect = -5;
inline constexpr std::int32_t kSoftKey1 = -6;
inline constexpr std::int32_t kSoftKey2 = -7;
inline constexpr std::int32_t kClear = -8;
inline constexpr std::int32_t kSend = -10;
inline constexpr std::int32_t kEnd = -11;
inline constexpr std::int32_t kPower = -12;
inline constexpr std::int32_t kPound = 35;
inline constexpr std::int32_t kStar = 42;

// Game actions.
inline constexpr std::int32_t kGameUp = 1;
inline constexpr std::int32_t kGameLeft = 2;
inline constexpr std::int32_t kGameRight = 5;
inline constexpr std::int32_t kGameDown = 6;
inline constexpr std::int32_t kGameFire = 8;
inline constexpr std::int32_t kGameA = 9;
inline constexpr std::int32_t kGameB = 10;
inline constexpr std::int32_t kGameC = 11;
inline constexpr std::int32_t kGameD = 12;

}  // namespace brevanic::keys
