// Text on device contexts, with the context's font, text colour and background: measuring,
// drawing at a point and laying out in a rectangle. Glyphs come from the graphics core's
// text renderer (one per drawing thread).
#pragma once

#include <cstdint>

#include "window/device_context.h"
#include "window/types.h"

namespace brevanic::window {

struct Size {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  bool operator==(const Size&) const = default;
};

struct TextMetric {
  std::int32_t height;  // ascent + descent
  std::int32_t ascent;
  std::int32_t descent;
  std::int32_t internalLeading;
  std::int32_t externalLeading;
  std::int32_t aveCharWidth;
  std::int32_t maxCharWidth;
  std::int32_t weight;
};

// `count` -1: up to the terminating zero.
bool getTextExtentPoint32(Hdc dc, const char16_t* text, std::int32_t count, Size& size);
bool getTextMetrics(Hdc dc, TextMetric& metric);

inline constexpr std::uint32_t ETO_OPAQUE = 0x0002;
inline constexpr std::uint32_t ETO_CLIPPED = 0x0004;
// Draws with the text's top-left corner at x, y. ETO_OPAQUE fills `rect` with the
// background colour first; ETO_CLIPPED keeps the text inside `rect`. Without ETO_OPAQUE an
// opaque background mode fills the text's own box.
bool extTextOut(Hdc dc, std::int32_t x, std::int32_t y, std::uint32_t options, const Rect* rect,
                const char16_t* text, std::int32_t count);

inline constexpr std::uint32_t DT_TOP = 0x0000;
inline constexpr std::uint32_t DT_LEFT = 0x0000;
inline constexpr std::uint32_t DT_CENTER = 0x0001;
inline constexpr std::uint32_t DT_RIGHT = 0x0002;
inline constexpr std::uint32_t DT_VCENTER = 0x0004;
inline constexpr std::uint32_t DT_BOTTOM = 0x0008;
inline constexpr std::uint32_t DT_WORDBREAK = 0x0010;
inline constexpr std::uint32_t DT_SINGLELINE = 0x0020;
inline constexpr std::uint32_t DT_NOCLIP = 0x0100;
inline constexpr std::uint32_t DT_CALCRECT = 0x0400;
inline constexpr std::uint32_t DT_NOPREFIX = 0x0800;
inline constexpr std::uint32_t DT_EDITCONTROL = 0x2000;
// Lays text out in `rect`: lines end at line feeds (a carriage return before one is
// dropped) and, with DT_WORDBREAK, before a word that would cross the right edge (a word
// wider than the rectangle stays whole on its line, or with DT_EDITCONTROL breaks at the
// character that would cross the edge, never inside a surrogate pair). DT_SINGLELINE makes
// one line of it; DT_VCENTER and DT_BOTTOM then place it vertically. Unless DT_NOPREFIX, "&" is removed
// and "&&" becomes "&". DT_CALCRECT draws nothing and sets the rectangle's right and
// bottom to the text's extent. Answers the height of the text.
std::int32_t drawText(Hdc dc, const char16_t* text, std::int32_t count, Rect& rect,
                      std::uint32_t format);

}  // namespace brevanic::window
