// The custom item: an empty window that shows what the class side painted for a MIDP
// CustomItem and reports keys, the pen and traversal to it (native-form events 27, 28, 32
// and 33). It keeps a copy of the last picture it was given, so the class side's image may
// go while it is shown.
//
// - Focus arriving posts a traversal into the item (down when it came from the tab item
//   before, up from the one after, else none) with the screen size as the viewport; the
//   focus leaving posts the traversal out. The class side answers with the traversal's
//   result: false moves the focus on in the direction asked (not when the item was just
//   entered), direction 0 gives it back to the window that had it.
// - The arrow keys post traversals inside the item; other keys post their MIDP key codes
//   (pressed, or repeated for an auto-repeat; released with the code pressed); the soft
//   keys and keys without a code post nothing.
// - The pen posts pressed, dragged (at most every 40 ms of tick count) and released.
#pragma once

#include <cstdint>

#include "forms/item_window.h"
#include "graphics/image_surface.h"

namespace brevanic::forms {

// Traversal directions, as Canvas numbers them.
inline constexpr std::int32_t kTraverseNone = 0;
inline constexpr std::int32_t kTraverseUp = 1;
inline constexpr std::int32_t kTraverseLeft = 2;
inline constexpr std::int32_t kTraverseRight = 5;
inline constexpr std::int32_t kTraverseDown = 6;

class NativeCustomItem final : public ItemWindow {
 public:
  static constexpr const char* kClassName = "NativeCustomItem";

  // A new item of that content size at (0, 1000); null when the window could not be made.
  static NativeCustomItem* create(window::Hwnd formWindow, std::int32_t width,
                                  std::int32_t height, std::int32_t layout);
  ~NativeCustomItem() override;

  // Takes new values for reuse from a pool: no picture, that size.
  void reset(std::int32_t width, std::int32_t height, std::int32_t layout);
  // The class side painted `image`; the region (x, y, width, height) of it is shown.
  void paintFrom(const graphics::ImageSurface& image, std::int32_t x, std::int32_t y,
                 std::int32_t width, std::int32_t height);
  // The class side's answer to a traversal it was told of.
  void traversed(bool result, std::int32_t direction);
  // The item's preferred size changed: a traversal with direction 0 is posted, then the
  // window takes the size (within the form's width and two thirds of its height).
  void resizeTo(std::int32_t width, std::int32_t height);

  ItemPool pool() const override { return ItemPool::customItem; }

  std::int32_t contentWidth() const;
  std::int32_t contentHeight() const;

 private:
  NativeCustomItem() = default;
  window::LResult handleMessage(std::uint32_t message, window::WParam wParam,
                                window::LParam lParam, bool& handled) override;
  void postTraversal(std::int32_t direction);
  void focusArrived(window::Hwnd previous);
  bool keyDown(std::uint32_t virtualKey, window::LParam lParam);
  bool keyUp(std::uint32_t virtualKey, window::LParam lParam);
  void paint();

  bool entering_ = false;
  window::Hwnd previousFocus_ = window::kNoWindow;
  graphics::ImageSurface picture_{};
  bool penDown_ = false;
  std::uint32_t lastDragTick_ = 0;
  std::int32_t keyPressed_ = 0;
};

}  // namespace brevanic::forms
