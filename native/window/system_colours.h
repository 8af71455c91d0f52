// System colours and the brushes of them. An index may carry the flag 0x40000000, which
// the forms add when they ask; it is ignored. Unknown indexes answer black.
#pragma once

#include <cstdint>

#include "window/gdi_objects.h"

namespace brevanic::window {

inline constexpr std::int32_t COLOR_SCROLLBAR = 0;
inline constexpr std::int32_t COLOR_BACKGROUND = 1;
inline constexpr std::int32_t COLOR_ACTIVECAPTION = 2;
inline constexpr std::int32_t COLOR_INACTIVECAPTION = 3;
inline constexpr std::int32_t COLOR_MENU = 4;
inline constexpr std::int32_t COLOR_WINDOW = 5;
inline constexpr std::int32_t COLOR_WINDOWFRAME = 6;
inline constexpr std::int32_t COLOR_MENUTEXT = 7;
inline constexpr std::int32_t COLOR_WINDOWTEXT = 8;
inline constexpr std::int32_t COLOR_CAPTIONTEXT = 9;
inline constexpr std::int32_t COLOR_ACTIVEBORDER = 10;
inline constexpr std::int32_t COLOR_INACTIVEBORDER = 11;
inline constexpr std::int32_t COLOR_APPWORKSPACE = 12;
inline constexpr std::int32_t COLOR_HIGHLIGHT = 13;
inline constexpr std::int32_t COLOR_HIGHLIGHTTEXT = 14;
inline constexpr std::int32_t COLOR_BTNFACE = 15;
inline constexpr std::int32_t COLOR_BTNSHADOW = 16;
inline constexpr std::int32_t COLOR_GRAYTEXT = 17;
inline constexpr std::int32_t COLOR_BTNTEXT = 18;
inline constexpr std::int32_t COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr std::int32_t COLOR_BTNHIGHLIGHT = 20;
inline constexpr std::int32_t COLOR_3DDKSHADOW = 21;
inline constexpr std::int32_t COLOR_3DLIGHT = 22;
inline constexpr std::int32_t COLOR_INFOTEXT = 23;
inline constexpr std::int32_t COLOR_INFOBK = 24;
inline constexpr std::int32_t COLOR_STATIC = 25;
inline constexpr std::int32_t COLOR_STATICTEXT = 26;
inline constexpr std::int32_t kSystemColourCount = 27;
inline constexpr std::int32_t SYS_COLOR_INDEX_FLAG = 0x40000000;

ColorRef getSysColor(std::int32_t index);
// A stock brush of the colour (never freed); kNoObject for an unknown index.
Hbrush getSysColorBrush(std::int32_t index);

}  // namespace brevanic::window
