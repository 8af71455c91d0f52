// The natives of Math: floor, ceil, sqrt, sin, cos and tan on the bits of a double.
#include <cstdint>

#include "lang/math_functions.h"
#include "lang/math_trig.h"

namespace lang = brevanic::lang;

// @native java.lang.Math.floor (D)D
extern "C" std::uint64_t brevanic_lang_floor(std::uint64_t x) { return lang::doubleFloor(x); }

// @native java.lang.Math.ceil (D)D
extern "C" std::uint64_t brevanic_lang_ceil(std::uint64_t x) { return lang::doubleCeil(x); }

// @native java.lang.Math.sqrt (D)D
extern "C" std::uint64_t brevanic_lang_sqrt(std::uint64_t x) { return lang::doubleSquareRoot(x); }

// @native java.lang.Math.sin (D)D
extern "C" std::uint64_t brevanic_lang_sin(std::uint64_t x) {
  return lang::MathTrig::evaluate(x, lang::MathTrig::kSine);
}

// @native java.lang.Math.cos (D)D
extern "C" std::uint64_t brevanic_lang_cos(std::uint64_t x) {
  return lang::MathTrig::evaluate(x, lang::MathTrig::kCosine);
}

// @native java.lang.Math.tan (D)D
extern "C" std::uint64_t brevanic_lang_tan(std::uint64_t x) {
  return lang::MathTrig::evaluate(x, lang::MathTrig::kTangent);
}
