/*
 * Holds the screen's pixels and its pending damage under two mutexes, one for the surface and one
 * for sizes, orientation, damage and listener; no method here holds both at once. Damage is joined
 * into one rectangle and wakes the painters, a painter takes it and draws under the surface lock,
 * and the change is then reported to the listener.
 */
#include "window/screen.h"

#include <cstring>

#include "window/compositor.h"

namespace brevanic::window {

Screen::Screen() {
  graphics::createBitmap(surface_, panelWidth_, panelHeight_);
  damage_ = {0, 0, panelWidth_, panelHeight_};
}

Screen::~Screen() { graphics::deleteBitmap(surface_); }

bool Screen::configure(std::int32_t panelWidth, std::int32_t panelHeight,
                       std::int32_t orientation) {
  if (panelWidth < 1 || panelWidth > 2048 || panelHeight < 1 || panelHeight > 2048 ||
      (orientation != 0 && orientation != 90 && orientation != 180 && orientation != 270))
    return false;
  const bool turned = orientation == 90 || orientation == 270;
  const std::int32_t w = turned ? panelHeight : panelWidth;
  const std::int32_t h = turned ? panelWidth : panelHeight;
  {
    std::lock_guard surfaceLock(surfaceMutex_);
    graphics::ImageSurface fresh{};
    // The new bitmap is made before the old one is deleted, so a failure leaves the surface and
    // sizes as they were.
    if (!graphics::createBitmap(fresh, w, h)) return false;
    graphics::deleteBitmap(surface_);
    surface_ = fresh;
  }
  {
    std::lock_guard lock(stateMutex_);
    panelWidth_ = panelWidth;
    panelHeight_ = panelHeight;
    orientation_ = orientation;
    // Replaces the damage instead of joining it, since older rectangles refer to the previous
    // layout.
    damage_ = {0, 0, w, h};
  }
  detail::wakePainters();
  return true;
}

std::int32_t Screen::width() const {
  std::lock_guard lock(stateMutex_);
  return orientation_ == 90 || orientation_ == 270 ? panelHeight_ : panelWidth_;
}

std::int32_t Screen::height() const {
  std::lock_guard lock(stateMutex_);
  return orientation_ == 90 || orientation_ == 270 ? panelWidth_ : panelHeight_;
}

std::int32_t Screen::orientation() const {
  std::lock_guard lock(stateMutex_);
  return orientation_;
}

void Screen::setChangeListener(ChangeListener listener) {
  std::lock_guard lock(stateMutex_);
  listener_ = std::move(listener);
}

void Screen::read(const std::function<void(const graphics::ImageSurface&)>& reader) {
  std::lock_guard lock(surfaceMutex_);
  // Runs under the surface lock, which isn't recursive: a reader that calls read() or configure()
  // would deadlock.
  reader(surface_);
}

void Screen::addDamage(const Rect& area) {
  {
    std::lock_guard lock(stateMutex_);
    const bool turned = orientation_ == 90 || orientation_ == 270;
    // Worked out here because width() and height() would lock stateMutex_ a second time.
    const Rect whole{0, 0, turned ? panelHeight_ : panelWidth_,
                     turned ? panelWidth_ : panelHeight_};
    const Rect part = intersect(area, whole);
    if (part.empty()) return;
    // The join also covers what lies between: {0,0,10,10} and {50,50,60,60} become {0,0,60,60}.
    damage_ = unite(damage_, part);
  }
  detail::wakePainters();
}

Rect Screen::damage() const {
  std::lock_guard lock(stateMutex_);
  return damage_;
}

Rect Screen::takeDamage() {
  std::lock_guard lock(stateMutex_);
  // Reading and clearing under one lock means damage added meanwhile by another thread is kept for
  // the next call.
  const Rect taken = damage_;
  damage_ = {};
  return taken;
}

void Screen::reportChange(const Rect& changed) {
  if (changed.empty()) return;
  ChangeListener listener;
  {
    std::lock_guard lock(stateMutex_);
    // The copy lets the listener run unlocked, so it may call back into the screen, even to
    // replace itself.
    listener = listener_;
  }
  if (listener) listener(changed);
}

Screen& screen() {
  // Never deleted, so threads still running at process exit can go on using it.
  static Screen* const instance = new Screen;
  return *instance;
}

}  // namespace brevanic::window
