// The device's screen as configured: its size in the upright orientation (240x320 unless an
// option says otherwise) and the orientation it is turned to (index 0-3 for 0, 90, 180 and
// 270 degrees). Turned by 90 or 270 degrees the width and height swap. Any thread may read
// and change it.
#pragma once

#include <cstdint>
#include <mutex>

namespace brevanic::display {

struct ScreenSize {
  std::int32_t width;
  std::int32_t height;
  bool operator==(const ScreenSize&) const = default;
};

inline constexpr ScreenSize kDefaultScreenSize{240, 320};

class DisplaySettings {
 public:
  void setUprightSize(ScreenSize size);
  // Indices outside 0-3 are ignored.
  void setOrientation(std::int32_t index);

  ScreenSize uprightSize() const;
  std::int32_t orientation() const;
  // The size as the screen is turned now.
  ScreenSize size() const;

 private:
  mutable std::mutex mutex_;
  ScreenSize upright_ = kDefaultScreenSize;
  std::int32_t orientation_ = 0;
};

DisplaySettings& processDisplay();

}  // namespace brevanic::display
