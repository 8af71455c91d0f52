// The basic types of the window system: window handles, message parameters, window
// procedures, points, rectangles and the message record.
//
// A window handle is an opaque 32-bit value that never repeats soon after its window is
// destroyed, so a stale handle is recognised as dead rather than reaching a new window.
// 0 is "no window"; bit 0 of a handle is always clear. Message parameters are pointer-sized: lParam often carries the
// address of a record on the sender's stack.
#pragma once

#include <cstdint>

namespace brevanic::window {

enum class Hwnd : std::uint32_t {};
inline constexpr Hwnd kNoWindow{};

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// A window procedure: the window, the message number and its two parameters.
using WindowProc = LResult (*)(Hwnd window, std::uint32_t message, WParam wParam, LParam lParam);

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// Right and bottom are exclusive.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool empty() const { return left >= right || top >= bottom; }
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  Rect offset(std::int32_t dx, std::int32_t dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  bool operator==(const Rect&) const = default;
};

// The common part of two rectangles; an empty result is all zeros.
Rect intersect(const Rect& a, const Rect& b);
// The smallest rectangle holding both; an empty rectangle adds nothing.
Rect unite(const Rect& a, const Rect& b);

// One queued or sent message. `time` is the tick count when it was queued and `point`
// the pointer position in screen coordinates at that moment; `character` is the character
// a key's press types (WM_KEYDOWN from a key; 0 in any other message), which
// translateMessage turns into WM_CHAR.
struct Message {
  Hwnd window = kNoWindow;
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  std::uint32_t time = 0;
  Point point;
  char16_t character = 0;
};

// The 16-bit halves of a parameter, and a parameter made of two halves.
constexpr std::uint16_t loWord(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t hiWord(std::uintptr_t v) {
  return static_cast<std::uint16_t>((v >> 16) & 0xFFFF);
}
constexpr LParam makeLParam(std::uint32_t low, std::uint32_t high) {
  return static_cast<LParam>(static_cast<std::int32_t>((low & 0xFFFF) | (high << 16)));
}
constexpr WParam makeWParam(std::uint32_t low, std::uint32_t high) {
  return static_cast<WParam>((low & 0xFFFF) | (high << 16));
}
// Signed halves: pointer coordinates.
constexpr std::int32_t xFromLParam(LParam v) { return static_cast<std::int16_t>(v & 0xFFFF); }
constexpr std::int32_t yFromLParam(LParam v) {
  return static_cast<std::int16_t>((v >> 16) & 0xFFFF);
}

// A handle carried in a message parameter and back.
constexpr LParam toParam(Hwnd w) { return static_cast<LParam>(static_cast<std::uint32_t>(w)); }
constexpr Hwnd toHwnd(std::uintptr_t v) { return static_cast<Hwnd>(static_cast<std::uint32_t>(v)); }

}  // namespace brevanic::window
