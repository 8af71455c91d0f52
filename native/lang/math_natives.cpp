// The natives of Math: floor, ceil, sqrt, sin, cos and tan on the bits of a double.
#include <cstdint>

#include "lang/math_functions.h"
#include "lang/math_trig.h"

namespace lang = brevanic::lang;

extern "C" std::uint64_t brevanic_lang_floor(std::uint64_t x) { return lang::doubleFloor(x); }

extern "C" std::uint64_t brevanic_lang_ceil(std::uint64_t x) { return lang::doubleCeil(x); }

extern "C" std::uint64_t brevanic_lang_sqrt(std::uint64_t x) { return lang::doubleSquareRoot(x); }

extern "C" std::uint64_t brevanic_lang_sin(std::uint64_t x) {
  return lang::MathTrig::evaluate(x, lang::MathTrig::kSine);
}

extern "C" std::uint64_t brevanic_lang_cos(std::uint64_t x) {
  return lang::MathTrig::evaluate(x, lang::MathTrig::kCosine);
}

extern "C" std::uint64_t brevanic_lang_tan(std::uint64_t x) {
  return lang::MathTrig::evaluate(x, lang::MathTrig::kTangent);
}
