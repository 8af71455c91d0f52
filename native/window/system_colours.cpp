#include "window/system_colours.h"

#include <array>

#include "window/gdi_state.h"

namespace brevanic::window {

namespace {

// A light theme: white windows with black text, grey buttons, a blue selection and
// captions.
constexpr std::array<ColorRef, kSystemColourCount> kColours = {
    rgb(192, 192, 192),  // scroll bar
    rgb(0, 0, 0),        // background (desktop)
    rgb(0, 64, 160),     // active caption
    rgb(128, 128, 128),  // inactive caption
    rgb(255, 255, 255),  // menu
    rgb(255, 255, 255),  // window
    rgb(0, 0, 0),        // window frame
    rgb(0, 0, 0),        // menu text
    rgb(0, 0, 0),        // window text
    rgb(255, 255, 255),  // caption text
    rgb(192, 192, 192),  // active border
    rgb(192, 192, 192),  // inactive border
    rgb(128, 128, 128),  // application workspace
    rgb(0, 64, 160),     // highlight
    rgb(255, 255, 255),  // highlight text
    rgb(216, 216, 216),  // button face
    rgb(128, 128, 128),  // button shadow
    rgb(128, 128, 128),  // grey text
    rgb(0, 0, 0),        // button text
    rgb(216, 216, 216),  // inactive caption text
    rgb(255, 255, 255),  // button highlight
    rgb(64, 64, 64),     // 3D dark shadow
    rgb(232, 232, 232),  // 3D light
    rgb(0, 0, 0),        // tooltip text
    rgb(255, 255, 224),  // tooltip background
    rgb(216, 216, 216),  // static
    rgb(0, 0, 0),        // static text
};

std::int32_t plainIndex(std::int32_t index) { return index & ~SYS_COLOR_INDEX_FLAG; }

}  // namespace

ColorRef getSysColor(std::int32_t index) {
  const std::int32_t i = plainIndex(index);
  return i >= 0 && i < kSystemColourCount ? kColours[i] : 0;
}

Hbrush getSysColorBrush(std::int32_t index) {
  static const std::array<Hbrush, kSystemColourCount> brushes = [] {
    std::array<Hbrush, kSystemColourCount> out{};
    detail::GdiTables& t = detail::gdi();
    std::lock_guard lock(t.mutex);
    for (std::int32_t i = 0; i < kSystemColourCount; ++i) {
      auto o = std::make_unique<detail::GdiObject>();
      o->colour = kColours[i];
      o->stock = true;
      out[i] = t.addObject(std::move(o));
    }
    return out;
  }();
  const std::int32_t i = plainIndex(index);
  return i >= 0 && i < kSystemColourCount ? brushes[i] : kNoObject;
}

}  // namespace brevanic::window
