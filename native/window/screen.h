// The screen: one surface of RGB 5-6-5 pixels (graphics/image_surface.h) that the window
// system composes every visible window into, and that a presenter (an X11 window, a PNG
// snapshot) reads.
//
// The panel has a size (240 x 320 unless configured) and an orientation of 0, 90, 180 or
// 270 degrees; windows see the rotated size (a 90-degree turn of 240 x 320 is 320 x 240).
// Changing either makes a new, black surface and damages all of it.
//
// Damage: rectangles that must be painted again are joined into one damage rectangle;
// threads that own visible windows paint it when they are idle (message_queue.h). After
// pixels changed, the change listener learns the changed rectangle; it runs on the thread
// that drew, after the drawing, with no lock of the window system held.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "graphics/image_surface.h"
#include "window/types.h"

namespace brevanic::window {

class Screen {
 public:
  static constexpr std::int32_t kDefaultWidth = 240;
  static constexpr std::int32_t kDefaultHeight = 320;

  using ChangeListener = std::function<void(const Rect& changed)>;

  Screen();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Panel size 1..2048 each, orientation 0, 90, 180 or 270; false (nothing changes) for
  // other values.
  bool configure(std::int32_t panelWidth, std::int32_t panelHeight, std::int32_t orientation);
  // The size windows see.
  std::int32_t width() const;
  std::int32_t height() const;
  std::int32_t orientation() const;

  // Replaces the listener (null for none).
  void setChangeListener(ChangeListener listener);
  // Calls `reader` with the surface while no one draws into it.
  void read(const std::function<void(const graphics::ImageSurface&)>& reader);

  // Adds a screen rectangle to the damage (limited to the screen).
  void addDamage(const Rect& area);
  // The damage so far.
  Rect damage() const;

  // Drawing side (device contexts, the compositor): the lock that keeps readers out,
  // the surface, and the report of a change.
  std::mutex& surfaceLock() { return surfaceMutex_; }
  graphics::ImageSurface& surface() { return surface_; }
  Rect takeDamage();
  void reportChange(const Rect& changed);

 private:
  mutable std::mutex stateMutex_;  // sizes, damage, listener
  std::mutex surfaceMutex_;
  graphics::ImageSurface surface_{};
  std::int32_t panelWidth_ = kDefaultWidth;
  std::int32_t panelHeight_ = kDefaultHeight;
  std::int32_t orientation_ = 0;
  Rect damage_;
  ChangeListener listener_;
};

// The process's screen.
Screen& screen();

}  // namespace brevanic::window
