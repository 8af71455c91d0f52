// The references a native holds while it runs: each is a word of the native's own (a
// local variable or a field of a native structure) registered here, so that the collector
// keeps its object alive and the compactor rewrites it when the object moves. Every
// execution context has one; it is emptied as the native's scope ends.
//
// A native registers a word before anything that can allocate, block or call into class
// code, and reads the word again afterwards (its value may have changed).
#pragma once

#include <array>
#include <cstdint>

#include "layout/memory_words.h"

namespace brevanic::kernel {

class NativeCallState {
 public:
  // 256 bytes of handle words, as many as a native may hold at once.
  static constexpr unsigned kCapacity = 64;

  // Registers `slot`; more than kCapacity held at once is the fatal error
  // "Too many native handles".
  void push(Address* slot);
  // Drops the handles registered after the depth `mark` was taken.
  void popTo(unsigned mark) { depth_ = mark < depth_ ? mark : depth_; }
  unsigned depth() const { return depth_; }
  Address* slot(unsigned n) const { return slots_[n]; }

 private:
  std::array<Address*, kCapacity> slots_{};
  unsigned depth_ = 0;
};

}  // namespace brevanic::kernel
