// A key pressed and released through the window system's input, as a user would.
#pragma once

#include <cstdint>

#include "window/input.h"

namespace brevanic::window::testing {

inline void press(std::uint32_t key) {
  injectKey(key, true);
  injectKey(key, false);
}

}  // namespace brevanic::window::testing
