// The platform's keyboard as the key tables read it: whether the shift key is held. The
// window that receives the keyboard (the presenter on the UI thread) keeps it current.
#pragma once

#include <atomic>

namespace brevanic::keys {

class KeyboardState {
 public:
  void setShift(bool held) { shift_.store(held, std::memory_order_relaxed); }
  bool shiftHeld() const { return shift_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> shift_{false};
};

KeyboardState& processKeyboard();

}  // namespace brevanic::keys
