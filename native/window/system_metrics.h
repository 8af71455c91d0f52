// System metrics and parameters, from the screen's current size. Sizes of bars and
// scroll bars double on screens wider than 320 pixels, as the device's do.
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

inline constexpr std::int32_t SM_CXSCREEN = 0;
inline constexpr std::int32_t SM_CYSCREEN = 1;
inline constexpr std::int32_t SM_CXVSCROLL = 2;
inline constexpr std::int32_t SM_CYHSCROLL = 3;
inline constexpr std::int32_t SM_CYCAPTION = 4;
inline constexpr std::int32_t SM_CXBORDER = 5;
inline constexpr std::int32_t SM_CYBORDER = 6;
inline constexpr std::int32_t SM_CXDLGFRAME = 7;
inline constexpr std::int32_t SM_CYDLGFRAME = 8;
inline constexpr std::int32_t SM_CXICON = 11;
inline constexpr std::int32_t SM_CYICON = 12;
inline constexpr std::int32_t SM_CYMENU = 15;
inline constexpr std::int32_t SM_CXFULLSCREEN = 16;
inline constexpr std::int32_t SM_CYFULLSCREEN = 17;
inline constexpr std::int32_t SM_CYVSCROLL = 20;
inline constexpr std::int32_t SM_CXHSCROLL = 21;
inline constexpr std::int32_t SM_CXEDGE = 45;
inline constexpr std::int32_t SM_CYEDGE = 46;
inline constexpr std::int32_t SM_CXSMICON = 49;
inline constexpr std::int32_t SM_CYSMICON = 50;

// 0 for an unknown index.
std::int32_t getSystemMetrics(std::int32_t index);

// The height of the task bar at the top of the screen (26, or 52 on screens wider than
// 320 pixels); the work area is the screen below it.
std::int32_t taskBarHeight();

inline constexpr std::uint32_t SPI_GETWORKAREA = 48;
// SPI_GETWORKAREA writes the work area (a Rect) to `data`; false for other actions.
bool systemParametersInfo(std::uint32_t action, std::uint32_t parameter, void* data,
                          std::uint32_t flags);

}  // namespace brevanic::window
