/*
 * Holds the one keyboard state that the whole process shares.
 */
#include "keys/keyboard_state.h"

namespace brevanic::keys {

KeyboardState& processKeyboard() {
  static KeyboardState keyboard;
  return keyboard;
}

}  // namespace brevanic::keys
