// A window's vertical scroll bar and scrolling its content.
//
// A window with WS_VSCROLL has a scroll bar at the right side of its frame, as wide as
// the scroll-bar metric, which the client area leaves out. setScrollInfo adds the style
// when the range can scroll (maximum above minimum and a page smaller than the range) and
// removes it otherwise, so a window shows its bar only while there is something to scroll
// (SIF_DISABLENOSCROLL keeps the bar). The position stays within the minimum and the last
// position at which a page still fits (maximum - page + 1).
//
// The bar has an arrow button at each end and a thumb sized by the page. A press on it
// reaches the window's default procedure as WM_NCLBUTTONDOWN with HTVSCROLL, which sends
// the window WM_VSCROLL (code in the low word of wParam, lParam 0): SB_LINEUP or
// SB_LINEDOWN for the arrows, SB_PAGEUP or SB_PAGEDOWN for the track above or below the
// thumb, SB_THUMBTRACK with the position in the high word while the thumb is dragged and
// SB_THUMBPOSITION where it is let go; SB_ENDSCROLL ends every press. Nothing moves by
// itself: the window answers WM_VSCROLL by setting the position and scrolling.
//
// scrollWindowEx with SW_SCROLLCHILDREN moves the child windows themselves, so after a
// scroll their rectangles (and the coordinates of everything laid out) are where they are
// seen; content scrolled up lies at negative positions.
#pragma once

#include <cstdint>

#include "window/types.h"

namespace brevanic::window {

inline constexpr std::uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr WParam HTVSCROLL = 7;

inline constexpr std::int32_t SB_HORZ = 0;
inline constexpr std::int32_t SB_VERT = 1;

// WM_VSCROLL codes.
inline constexpr std::uint32_t SB_LINEUP = 0;
inline constexpr std::uint32_t SB_LINEDOWN = 1;
inline constexpr std::uint32_t SB_PAGEUP = 2;
inline constexpr std::uint32_t SB_PAGEDOWN = 3;
inline constexpr std::uint32_t SB_THUMBPOSITION = 4;
inline constexpr std::uint32_t SB_THUMBTRACK = 5;
inline constexpr std::uint32_t SB_TOP = 6;
inline constexpr std::uint32_t SB_BOTTOM = 7;
inline constexpr std::uint32_t SB_ENDSCROLL = 8;

inline constexpr std::uint32_t SIF_RANGE = 0x01;
inline constexpr std::uint32_t SIF_PAGE = 0x02;
inline constexpr std::uint32_t SIF_POS = 0x04;
inline constexpr std::uint32_t SIF_DISABLENOSCROLL = 0x08;
inline constexpr std::uint32_t SIF_TRACKPOS = 0x10;
inline constexpr std::uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct ScrollInfo {
  std::uint32_t mask = SIF_ALL;
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::uint32_t page = 0;
  std::int32_t pos = 0;
  std::int32_t trackPos = 0;  // where the thumb is while dragged, else the position
};

// SB_VERT only; the fields the mask names are changed. Answers the new position (0 for a
// dead window or another bar). `redraw` repaints the bar.
std::int32_t setScrollInfo(Hwnd window, std::int32_t bar, const ScrollInfo& info, bool redraw);
// Fills the fields the mask names; false for a dead window or another bar.
bool getScrollInfo(Hwnd window, std::int32_t bar, ScrollInfo& info);
// Answers the previous position.
std::int32_t setScrollPos(Hwnd window, std::int32_t bar, std::int32_t pos, bool redraw);
std::int32_t getScrollPos(Hwnd window, std::int32_t bar);

inline constexpr std::uint32_t SW_SCROLLCHILDREN = 0x0001;
inline constexpr std::uint32_t SW_INVALIDATE = 0x0002;
inline constexpr std::uint32_t SW_ERASE = 0x0004;

// Scrolls the client area by (dx, dy); with SW_SCROLLCHILDREN every child window moves by
// the same amount (each gets WM_MOVE). The client area is painted again. Answers 0 for a
// dead window, else 1.
std::int32_t scrollWindowEx(Hwnd window, std::int32_t dx, std::int32_t dy, std::uint32_t flags);

// The parts of a vertical scroll bar of that rectangle and state (screen coordinates):
// the two arrow buttons, the track between them and the thumb inside the track (empty when
// the track is too short for one).
struct ScrollBarParts {
  Rect up;
  Rect down;
  Rect track;
  Rect thumb;
};
ScrollBarParts scrollBarParts(const Rect& bar, std::int32_t min, std::int32_t max,
                              std::int32_t page, std::int32_t pos);
// The position that puts the thumb's top at `thumbTop` (clamped to the range).
std::int32_t scrollPosForThumb(const Rect& bar, std::int32_t min, std::int32_t max,
                               std::int32_t page, std::int32_t thumbTop);

}  // namespace brevanic::window
