// Window classes: a name, a window procedure, class styles, the number of extra bytes
// each window of the class carries and the background brush. Classes are process-wide and
// stay registered for the life of the process; names compare without regard to case.
//
// Superclassing: read a class with getClassInfo, give the copy a new name and procedure
// and register it; the new procedure passes what it does not handle to the old one with
// callWindowProc (default_window_proc.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window/types.h"

namespace brevanic::window {

struct WindowClass {
  std::string name;
  WindowProc proc = nullptr;
  std::uint32_t style = 0;
  std::int32_t windowExtra = 0;  // bytes, addressed by getWindowLong offsets 0 and up
  // The brush that erases the background: a brush handle, or a system colour index + 1
  // (brushFromColourIndex), or 0 for none.
  std::uintptr_t background = 0;
};

// A background for WindowClass made from a system colour index (system_colours.h).
constexpr std::uintptr_t brushFromColourIndex(std::int32_t index) {
  return static_cast<std::uintptr_t>(index + 1);
}

// False when the name is empty or taken, the procedure missing or the extra bytes
// negative or above 1024.
bool registerClass(const WindowClass& windowClass);
// False when no class has that name.
bool getClassInfo(std::string_view name, WindowClass& out);
// Registers a class of that name, procedure and system-colour background (no styles, no
// extra bytes) unless the name is taken: what the windows made on first use call each time.
void ensureClass(std::string_view name, WindowProc proc, std::int32_t colourIndex);

}  // namespace brevanic::window
