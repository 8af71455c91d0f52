// The device's keys: MIDP key codes, the platform's virtual keys that produce them, and the
// game actions.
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

// Virtual keys of the platform.
inline constexpr std::uint32_t kVkBack = 0x08;
inline constexpr std::uint32_t kVkTab = 0x09;
inline constexpr std::uint32_t kVkReturn = 0x0D;
inline constexpr std::uint32_t kVkShift = 0x10;
inline constexpr std::uint32_t kVkEscape = 0x1B;
inline constexpr std::uint32_t kVkLeft = 0x25;
inline constexpr std::uint32_t kVkUp = 0x26;
inline constexpr std::uint32_t kVkRight = 0x27;
inline constexpr std::uint32_t kVkDown = 0x28;
inline constexpr std::uint32_t kVk0 = 0x30;
inline constexpr std::uint32_t kVk9 = 0x39;
inline constexpr std::uint32_t kVkF1 = 0x70;
inline constexpr std::uint32_t kVkF2 = 0x71;
inline constexpr std::uint32_t kVkF3 = 0x72;
inline constexpr std::uint32_t kVkF4 = 0x73;
inline constexpr std::uint32_t kVkF8 = 0x77;
inline constexpr std::uint32_t kVkF9 = 0x78;
inline constexpr std::uint32_t kVkAction = 0x86;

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
