// The presenter: a real X11 window (through libxcb) that shows the screen scaled by an
// integer factor and turns the keyboard and pointer into device input.
//
// show() runs on the UI thread: it puts the screen's pixels into the window when the screen
// changed since (markChanged, from the screen's change listener, with the changed rectangle)
// or the window was exposed. Only the changed rectangles go out, through a table from 5-6-5
// to the server's pixel made once and a pixel buffer kept from frame to frame, so a frame
// costs a table lookup per screen pixel and no allocation. An input thread of the presenter's own reads
// the connection and reports to the DeviceInput: key presses with the X keysyms mapped by
// display/key_mapping.h (a release followed at once by a press of the same key at the same
// time is the server's auto-repeat: one repeated press; with Num Lock on a keypad key types
// its digit; the keyboard mapping is read again whenever the server says it changed, as it
// does while xdotool types characters the keyboard lacks; the X keycode names the key; the
// window losing the keyboard releases every key held), button 1 as the pen in screen
// pixels (the window's pixels divided by the factor), the window manager's close as close().
//
// Pixels go out as each 5-6-5 channel shifted to the top of the server's channel, so a
// screenshot of a 24-bit window holds exactly the values of the runtime's own PNG.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "display/device_input.h"
#include "window/screen.h"

namespace brevanic::display {

class X11Presenter {
 public:
  // Connects to `displayName` and maps a window of `size` times `scale`; null, with the
  // reason in `error`, when there is no usable X server.
  static std::unique_ptr<X11Presenter> open(const char* displayName, std::int32_t width,
                                            std::int32_t height,
                                            std::int32_t scale, const std::string& title,
                                            DeviceInput& input, std::string& error);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  // Any thread: the screen's pixels in `area` (screen coordinates) changed.
  void markChanged(const window::Rect& area);
  // UI thread. Shows what changed since the last show, all of the screen when the window
  // was exposed or when `force`.
  void show(window::Screen& screen, bool force = false);
  // UI thread. The screen was turned: the window takes the new size.
  void resize(std::int32_t width, std::int32_t height);

  std::uint32_t windowId() const;

 private:
  struct Connection;
  X11Presenter(std::unique_ptr<Connection> connection, DeviceInput& input);
  void readInput();
  // Converts `area` of the surface into the window's pixels and sends them.
  void put(const graphics::ImageSurface& surface, const window::Rect& area);

  std::unique_ptr<Connection> connection_;
  DeviceInput& input_;
  std::mutex changedMutex_;
  window::Rect changed_;  // screen pixels not shown yet
  std::atomic<bool> exposed_{false};
  std::atomic<bool> stopping_{false};
  std::thread reader_;
};

}  // namespace brevanic::display
