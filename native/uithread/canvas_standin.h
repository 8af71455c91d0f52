// The stand-in canvas screen, until the native forms exist: the picture of the canvas the
// MIDlet shows, kept by the UI thread and painted as the main window's client area.
//
// The VM thread hands a region of a canvas image over with showStandInCanvas: a send to
// the main window, so the image's surface record (in a heap array the collector may move)
// is read while the VM thread waits for the answer. The UI thread copies the region into its
// own picture (a bitmap of the client area's size), answers, and draws that part of the
// picture through the window's context, which leaves windows above alone and tells the
// presenter. The compositor paints the picture again through the window's WM_PAINT whenever
// the window is damaged, so snapshots hold it. A picture whose size no longer matches the
// client area (after a turn) is dropped until the next show.
#pragma once

#include <cstdint>

#include "graphics/image_surface.h"
#include "window/device_context.h"
#include "window/gdi_objects.h"
#include "window/message_numbers.h"
#include "window/types.h"

namespace brevanic::uithread {

// The main window's request to copy a canvas region into the picture (lParam: a
// StandInShow on the sender's stack).
inline constexpr std::uint32_t kUiShowCanvas = window::WM_APP + 0x205;

struct StandInShow {
  const graphics::ImageSurface* source;
  std::int32_t x, y, width, height;  // in the source and in the client area alike
};

// The window the VM thread's shows go to; kNoWindow while there is none. Set by the UI
// thread when its main window exists and when it goes.
void setStandInWindow(window::Hwnd window);

// VM thread: shows that region of `source` at the same place of the main window's client
// area. False when there is no main window.
bool showStandInCanvas(const graphics::ImageSurface& source, std::int32_t x, std::int32_t y,
                       std::int32_t width, std::int32_t height);

// The UI thread's picture.
class StandInCanvas {
 public:
  StandInCanvas() = default;
  ~StandInCanvas();
  StandInCanvas(const StandInCanvas&) = delete;
  StandInCanvas& operator=(const StandInCanvas&) = delete;

  // kUiShowCanvas: copies the region (cut to the source and the client area), answers the
  // send, and draws the region on the screen.
  void show(window::Hwnd window, const StandInShow& request);
  // Whether the picture covers the window's client area (no background to erase).
  bool covers(window::Hwnd window) const;
  // WM_PAINT: paints the picture; false when there is none (the window paints itself).
  bool paint(window::Hwnd window);

 private:
  void drop();

  window::Hbitmap picture_ = window::kNoObject;
  window::Hdc pictureDc_ = window::kNoDc;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

}  // namespace brevanic::uithread
