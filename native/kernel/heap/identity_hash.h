// Identity hashes: 24-bit values kept in bits 8-31 of an object's status word, assigned on
// first request from a linear feedback shift register.
#pragma once

#include <cstdint>

#include "layout/object_layout.h"

namespace brevanic::kernel {

class IdentityHashGenerator {
 public:
  static constexpr std::uint32_t kSeed = 0x0F123456;

  // Steps the register: x = (x << 1) | (bit 13 of x XOR bit 22 of x).
  std::uint32_t step() {
    std::uint32_t feedback = ((state_ >> 13) ^ (state_ >> 22)) & 1;
    state_ = (state_ << 1) | feedback;
    return state_;
  }

  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = kSeed;
};

// The object's identity hash: bits 8-31 of its status word as a signed 24-bit number,
// assigned from the generator when they are still 0. May be negative.
std::int32_t identityHashCode(ObjectHeader& object, IdentityHashGenerator& generator);

}  // namespace brevanic::kernel
