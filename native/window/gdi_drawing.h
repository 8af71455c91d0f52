// Drawing calls on device contexts: rectangles, frames, ellipses, polygons, lines and
// pixels, the focus rectangle and the button frames, and copies between contexts. The
// shapes are rasterised by the graphics core (graphics/drawing_primitives.h) within each
// rectangle of the context's clip. Pens draw one pixel wide; lines include their end
// point.
#pragma once

#include <cstdint>

#include "window/device_context.h"
#include "window/types.h"

namespace brevanic::window {

// `brush` may also be a system colour index + 1, as class backgrounds are.
bool fillRect(Hdc dc, const Rect& rect, Hbrush brush);
// One-pixel frame in the brush's colour.
bool frameRect(Hdc dc, const Rect& rect, Hbrush brush);
// Outlined with the pen and filled with the brush (right and bottom exclusive).
bool rectangle(Hdc dc, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom);
bool ellipse(Hdc dc, std::int32_t left, std::int32_t top, std::int32_t right,
             std::int32_t bottom);
bool polygon(Hdc dc, const Point* points, std::int32_t count);
bool polyline(Hdc dc, const Point* points, std::int32_t count);
bool moveToEx(Hdc dc, std::int32_t x, std::int32_t y, Point* previous);
bool lineTo(Hdc dc, std::int32_t x, std::int32_t y);
bool setPixel(Hdc dc, std::int32_t x, std::int32_t y, ColorRef colour);
// A dotted frame drawn by inverting every other pixel, so drawing it twice removes it.
bool drawFocusRect(Hdc dc, const Rect& rect);

inline constexpr std::uint32_t DFC_BUTTON = 4;
inline constexpr std::uint32_t DFCS_BUTTONCHECK = 0x0000;
inline constexpr std::uint32_t DFCS_BUTTONRADIO = 0x0004;
inline constexpr std::uint32_t DFCS_BUTTONPUSH = 0x0010;
inline constexpr std::uint32_t DFCS_INACTIVE = 0x0100;
inline constexpr std::uint32_t DFCS_PUSHED = 0x0200;
inline constexpr std::uint32_t DFCS_CHECKED = 0x0400;
// Push buttons (raised, or sunk when pushed), check boxes and radio buttons.
bool drawFrameControl(Hdc dc, const Rect& rect, std::uint32_t type, std::uint32_t state);

inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;
// Copies pixels (SRCCOPY only; transparency of the source is ignored). Parts of the
// source rectangle outside the source are left out.
bool bitBlt(Hdc target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            Hdc source, std::int32_t sourceX, std::int32_t sourceY, std::uint32_t rop);
// Scales by the nearest source pixel.
bool stretchBlt(Hdc target, std::int32_t x, std::int32_t y, std::int32_t width,
                std::int32_t height, Hdc source, std::int32_t sourceX, std::int32_t sourceY,
                std::int32_t sourceWidth, std::int32_t sourceHeight, std::uint32_t rop);

}  // namespace brevanic::window
