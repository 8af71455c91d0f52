// The natives of Math: floor, ceil, sqrt, sin, cos and tan on the bits of a double.
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "lang/math_functions.h"
#include "lang/math_trig.h"

namespace k = brevanic::kernel;

namespace lang = brevanic::lang;

// @native java.lang.Math.floor (D)D
extern "C" k::NativeResult brevanic_lang_floor(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::uint64_t {
    const std::uint64_t x = static_cast<std::uint64_t>(args.longAt(0));
    return lang::doubleFloor(x);
  });
}

// @native java.lang.Math.ceil (D)D
extern "C" k::NativeResult brevanic_lang_ceil(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::uint64_t {
    const std::uint64_t x = static_cast<std::uint64_t>(args.longAt(0));
    return lang::doubleCeil(x);
  });
}

// @native java.lang.Math.sqrt (D)D
extern "C" k::NativeResult brevanic_lang_sqrt(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::uint64_t {
    const std::uint64_t x = static_cast<std::uint64_t>(args.longAt(0));
    return lang::doubleSquareRoot(x);
  });
}

// @native java.lang.Math.sin (D)D
extern "C" k::NativeResult brevanic_lang_sin(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::uint64_t {
    const std::uint64_t x = static_cast<std::uint64_t>(args.longAt(0));
    return lang::MathTrig::evaluate(x, lang::MathTrig::kSine);
  });
}

// @native java.lang.Math.cos (D)D
extern "C" k::NativeResult brevanic_lang_cos(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::uint64_t {
    const std::uint64_t x = static_cast<std::uint64_t>(args.longAt(0));
    return lang::MathTrig::evaluate(x, lang::MathTrig::kCosine);
  });
}

// @native java.lang.Math.tan (D)D
extern "C" k::NativeResult brevanic_lang_tan(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::uint64_t {
    const std::uint64_t x = static_cast<std::uint64_t>(args.longAt(0));
    return lang::MathTrig::evaluate(x, lang::MathTrig::kTangent);
  });
}
