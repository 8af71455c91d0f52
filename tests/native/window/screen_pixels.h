// Reading the composed screen in tests.
#pragma once

#include <cstdint>

#include "graphics/image_surface.h"
#include "window/gdi_objects.h"
#include "window/message_queue.h"
#include "window/screen.h"

namespace brevanic::window::testing {

// Lets the calling thread paint whatever is damaged.
inline void pumpPaint() {
  Message m;
  while (peekMessage(m, true)) dispatchMessage(m);
}

inline std::uint16_t pixelAt(std::int32_t x, std::int32_t y) {
  std::uint16_t p = 0;
  screen().read([&](const graphics::ImageSurface& s) { p = graphics::surfaceRow(s, y)[x]; });
  return p;
}

inline std::uint16_t pixelOf(ColorRef c) { return graphics::rgbTo565(colorRefToRgb(c)); }

}  // namespace brevanic::window::testing
