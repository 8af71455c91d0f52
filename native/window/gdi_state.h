// Inside the window system: the tables of drawing objects and device contexts, and the
// snapshot of a context that a drawing call works from.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/image_surface.h"
#include "window/device_context.h"
#include "window/gdi_objects.h"
#include "window/handle_table.h"
#include "window/types.h"

namespace brevanic::window::detail {

struct FontSpec {
  std::int32_t face;   // graphics::kFaceProportional or kFaceMonospace
  std::int32_t style;  // graphics::kStyleBold | kStyleItalic | kStyleUnderlined
  std::int32_t size;   // the text renderer's size: minus the character height
};

struct GdiObject {
  enum class Kind { brush, pen, font, bitmap };
  Kind kind = Kind::brush;
  bool stock = false;
  bool empty = false;  // null brush or pen
  ColorRef colour = 0;
  FontSpec font{};
  graphics::ImageSurface own{};             // an owned bitmap's pixels
  graphics::ImageSurface* surface = nullptr;  // the bitmap's surface (own or another's)
};

struct DeviceContext {
  bool memory = false;
  Hwnd window = kNoWindow;
  Point origin;            // of the context's coordinates, in surface coordinates
  std::vector<Rect> clip;  // disjoint rectangles in surface coordinates
  Hgdi brush = kNoObject;
  Hgdi pen = kNoObject;
  Hgdi font = kNoObject;
  Hgdi bitmap = kNoObject;  // memory contexts
  ColorRef textColour = 0;
  ColorRef backColour = 0xFFFFFF;
  std::int32_t backMode = OPAQUE;
  Point penAt;
  Rect changed;  // screen pixels drawn since the context was made, surface coordinates
};

class GdiTables {
 public:
  std::mutex mutex;
  // With the lock held; null for a dead handle.
  GdiObject* object(Hgdi handle);
  DeviceContext* context(Hdc handle);
  Hgdi addObject(std::unique_ptr<GdiObject> object);
  void removeObject(Hgdi handle);
  Hdc addContext(std::unique_ptr<DeviceContext> context);
  void removeContext(Hdc handle);

 private:
  HandleTable<GdiObject> objects_;
  HandleTable<DeviceContext> contexts_;
};

GdiTables& gdi();

// A brush handle or a system colour index + 1 as a colour; false for a null brush.
bool brushColour(GdiTables& t, std::uintptr_t brush, ColorRef& colour);

// What a drawing call needs of a context, read under the table lock.
struct Target {
  graphics::ImageSurface* surface = nullptr;
  bool onScreen = false;
  Point origin;
  std::vector<Rect> clip;
  ColorRef brushColour = 0;
  bool brushEmpty = true;
  ColorRef penColour = 0;
  bool penEmpty = true;
  FontSpec font{};
  ColorRef textColour = 0;
  ColorRef backColour = 0;
  std::int32_t backMode = OPAQUE;
};

// Reads the context; false for a dead context.
bool readTarget(Hdc dc, Target& target);
// Runs `draw` on the context's surface with the screen's lock held when it is the screen;
// `draw` answers the bounds it touched in surface coordinates, which are recorded as
// changed. False for a dead context or one without a surface.
template <class Draw>
bool drawOn(Hdc dc, Draw draw);
void noteChange(Hdc dc, const Rect& bounds);

// The system font.
FontSpec systemFont();

}  // namespace brevanic::window::detail

#include "window/screen.h"

namespace brevanic::window::detail {

template <class Draw>
bool drawOn(Hdc dc, Draw draw) {
  Target target;
  if (!readTarget(dc, target)) return false;
  Rect touched;
  if (target.onScreen) {
    std::lock_guard lock(screen().surfaceLock());
    target.surface = &screen().surface();
    touched = draw(target);
  } else {
    if (target.surface == nullptr || target.surface->bitmap == nullptr) return false;
    touched = draw(target);
  }
  if (target.onScreen) noteChange(dc, touched);
  return true;
}

}  // namespace brevanic::window::detail
