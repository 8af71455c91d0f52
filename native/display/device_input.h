// What a person does at the device, as the presenter reports it: the platform's keys
// (virtual key and typed character; the shift key is a key of its own), the pen in screen
// pixels, and the requests that
// are not keys (turning the screen, the program losing or regaining the foreground, closing
// the window). The UI thread implements it; the presenter calls it from its input thread.
#pragma once

#include <cstdint>

namespace brevanic::display {

class DeviceInput {
 public:
  enum class Pen { down, move, up };

  virtual ~DeviceInput() = default;
  // A key went down (again, when the platform repeats it) or up; a press gives the
  // character it types (0: none). `keypad`: a key of the phone's keypad. `scanCode`: the
  // physical key (1-255), by which its release finds its press.
  virtual void key(bool down, std::uint32_t virtualKey, std::uint32_t character, bool keypad,
                   std::uint8_t scanCode) = 0;
  // The keyboard went elsewhere: every key held is released (their own releases go to the
  // window that has the keyboard now).
  virtual void releaseKeys() = 0;
  virtual void pen(Pen pen, std::int32_t x, std::int32_t y) = 0;
  // Turns the screen by another 90 degrees.
  virtual void rotate() = 0;
  // Sends the program to the background, or brings it back.
  virtual void toggleForeground() = 0;
  // Shows the task manager.
  virtual void showTaskManager() = 0;
  // Asks for the help page.
  virtual void help() = 0;
  // The window was closed.
  virtual void close() = 0;
  // The window must be shown again (it was uncovered).
  virtual void repaint() = 0;
};

}  // namespace brevanic::display
