// Sine, cosine and tangent of doubles, on raw bits, in 64-bit fixed point with integer
// arithmetic only (no floating-point operation, software or hardware).
//
// Arguments are reduced modulo pi/2: beyond 2^20 with the binary digits of 2/pi, below with
// pi/2 carried to 192 bits, so the reduced argument keeps full precision even next to a
// multiple of pi/2. Taylor series of the reduced argument (to y^17 for the sine, y^16 for the
// cosine) then give results within one unit in the last place.
//
// Below 2^-26 in magnitude, sine and tangent answer their argument and cosine answers 1.0;
// NaN and the infinities give NaN (0x7ff8000000000000).
#pragma once

#include <cstdint>

namespace brevanic::lang {

class MathTrig {
 public:
  MathTrig() = delete;

  enum Function { kSine = 0, kCosine = 1, kTangent = 2 };

  static std::uint64_t evaluate(std::uint64_t x, Function function);
};

}  // namespace brevanic::lang
