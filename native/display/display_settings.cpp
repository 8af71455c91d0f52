/*
 * Keeps the configured screen size and orientation behind one mutex, storing the size upright and
 * working out the turned size on each read.
 */
#include "display/display_settings.h"

namespace brevanic::display {

void DisplaySettings::setUprightSize(ScreenSize size) {
  std::lock_guard hold(mutex_);
  upright_ = size;
}

void DisplaySettings::setOrientation(std::int32_t index) {
  if (index < 0 || index > 3) return;
  std::lock_guard hold(mutex_);
  orientation_ = index;
}

ScreenSize DisplaySettings::uprightSize() const {
  std::lock_guard hold(mutex_);
  return upright_;
}

std::int32_t DisplaySettings::orientation() const {
  std::lock_guard hold(mutex_);
  return orientation_;
}

ScreenSize DisplaySettings::size() const {
  std::lock_guard hold(mutex_);
  // Odd indices are the quarter turns: 240x320 at index 1 or 3 reads as 320x240.
  return orientation_ % 2 == 0 ? upright_ : ScreenSize{upright_.height, upright_.width};
}

DisplaySettings& processDisplay() {
  static DisplaySettings settings;
  return settings;
}

}  // namespace brevanic::display
