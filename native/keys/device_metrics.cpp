/*
 * Derives the screen metrics and the rotation index from the current window screen.
 */
#include "keys/device_metrics.h"

#include "window/screen.h"

namespace brevanic::keys {

namespace {
constexpr std::int32_t kDrawingDepth = 16;
constexpr std::int32_t kColourWord = 0xFFFFFF;
}  // namespace

// A 240 by 320 screen has bars of 26, so the canvas height is 320 - 52 = 268; at 480 by 800 it is
// 800 - 104 = 696. At depth 16 the flags are 31.
ScreenMetrics screenMetricsFor(std::int32_t width, std::int32_t height) {
  const std::int32_t flags = (kDrawingDepth >= 8 ? 1 : 0) | 0x2 | 0x4 | 0x8 | 0x10;
  return {width, height - 2 * barHeight(width), width, height, kColourWord, kDrawingDepth, flags};
}

ScreenMetrics OPL_midp_screenMetrics() {
  const window::Screen& screen = window::screen();
  return screenMetricsFor(screen.width(), screen.height());
}

std::int32_t OPL_os_queryOrientation() { return window::screen().orientation() / 90; }

}  // namespace brevanic::keys
