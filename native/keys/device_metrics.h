// The screen metrics and feature answers the class side asks the device for. The build
// writes the class side's com.vorx.midp.DeviceFeatures from the `k...` lines below.
#pragma once

#include <cstdint>

namespace brevanic::keys {

// The height of each of the two bars (the task bar at the top, the soft-key bar at the
// bottom): 52 pixels on a screen wider than 320, else 26.
constexpr std::int32_t barHeight(std::int32_t screenWidth) { return screenWidth > 320 ? 52 : 26; }

struct ScreenMetrics {
  std::int32_t width;
  std::int32_t canvasHeight;  // the screen height less the two bars
  std::int32_t fullWidth;
  std::int32_t fullHeight;
  std::int32_t colourWord;
  std::int32_t depth;  // bits per pixel of drawing
  // Bit 0 colour (depth 8 or more), bits 1-3 always (pointer, bit 2, repeat events),
  // bit 4 double-buffered (always).
  std::int32_t flags;
};

ScreenMetrics screenMetricsFor(std::int32_t width, std::int32_t height);

// The metrics of the screen as it is turned now (window/screen.h).
ScreenMetrics OPL_midp_screenMetrics();

// The rotation index 0, 1, 2 or 3 of the display as it is turned now (0, 90, 180, 270
// degrees; "-orientation" turns it at start): the class side's first rotation state.
std::int32_t OPL_os_queryOrientation();

// Devices and features: 1 the vibrator, 6 the backlight, 8 a further light, 14 the device
// identity, 15 flashing by the device. Only the vibrator is offered.
inline constexpr std::int32_t kVibrator = 1;
inline constexpr std::int32_t kBacklight = 6;
inline constexpr std::int32_t kFurtherLight = 8;
inline constexpr std::int32_t kDeviceIdentity = 14;
inline constexpr std::int32_t kFlashByDevice = 15;

constexpr bool OPL_midp_isFeatureSupported(std::int32_t feature) { return feature == kVibrator; }

}  // namespace brevanic::keys
