#include "routines.h"

#include "kernel/arith/conversion.h"
#include "kernel/arith/floating.h"
#include "kernel/arith/ieee_bits.h"
#include "kernel/arith/integer.h"
#include "kernel/arith/long_integer.h"

namespace brevanic::arith::test {

namespace {

uint32_t w(uint64_t v) { return static_cast<uint32_t>(v); }
int32_t si(uint64_t v) { return static_cast<int32_t>(v); }
int64_t sl(uint64_t v) { return static_cast<int64_t>(v); }
uint64_t ri(int32_t v) { return static_cast<uint32_t>(v); }
uint64_t rl(int64_t v) { return static_cast<uint64_t>(v); }

constexpr Kind I = Kind::Int, L = Kind::Long, F = Kind::Float, D = Kind::Double;
constexpr NaNRule kNone = NaNRule::None, kFirst = NaNRule::FirstOperand;

}  // namespace

const std::vector<Routine>& allRoutines() {
  static const std::vector<Routine> routines = {
      {"intDivide", I, I, I, 2, kNone, [](uint64_t a, uint64_t b) { return ri(intDivide(si(a), si(b))); }},
      {"intRemainder", I, I, I, 2, kNone, [](uint64_t a, uint64_t b) { return ri(intRemainder(si(a), si(b))); }},
      {"highestSetBit", I, I, I, 1, kNone, [](uint64_t a, uint64_t) { return ri(highestSetBit(w(a))); }},
      {"mantissaDivide", L, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return mantissaDivide(a, b); }},
      {"mantissaSquareRoot", L, L, L, 1, kNone, [](uint64_t a, uint64_t) { return mantissaSquareRoot(a); }},
      {"longAdd", L, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longAdd(sl(a), sl(b))); }},
      {"longSubtract", L, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longSubtract(sl(a), sl(b))); }},
      {"longMultiply", L, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longMultiply(sl(a), sl(b))); }},
      {"longNegate", L, L, L, 1, kNone, [](uint64_t a, uint64_t) { return rl(longNegate(sl(a))); }},
      {"longAnd", L, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longAnd(sl(a), sl(b))); }},
      {"longOr", L, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longOr(sl(a), sl(b))); }},
      {"longXor", L, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longXor(sl(a), sl(b))); }},
      {"longShiftLeft", L, L, I, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longShiftLeft(sl(a), si(b))); }},
      {"longShiftRight", L, L, I, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longShiftRight(sl(a), si(b))); }},
      {"longShiftRightUnsigned", L, L, I, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longShiftRightUnsigned(sl(a), si(b))); }},
      {"longCompare", I, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return ri(longCompare(sl(a), sl(b))); }},
      {"longDivide", L, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longDivide(sl(a), sl(b))); }},
      {"longRemainder", L, L, L, 2, kNone, [](uint64_t a, uint64_t b) { return rl(longRemainder(sl(a), sl(b))); }},
      {"floatAdd", F, F, F, 2, kFirst, [](uint64_t a, uint64_t b) -> uint64_t { return floatAdd(w(a), w(b)); }},
      {"floatSubtract", F, F, F, 2, NaNRule::Subtract, [](uint64_t a, uint64_t b) -> uint64_t { return floatSubtract(w(a), w(b)); }},
      {"floatMultiply", F, F, F, 2, kFirst, [](uint64_t a, uint64_t b) -> uint64_t { return floatMultiply(w(a), w(b)); }},
      {"floatDivide", F, F, F, 2, kFirst, [](uint64_t a, uint64_t b) -> uint64_t { return floatDivide(w(a), w(b)); }},
      {"floatRemainder", F, F, F, 2, kFirst, [](uint64_t a, uint64_t b) -> uint64_t { return floatRemainder(w(a), w(b)); }},
      {"floatNegate", F, F, F, 1, kNone, [](uint64_t a, uint64_t) -> uint64_t { return floatNegate(w(a)); }},
      {"floatCompareG", I, F, F, 2, kNone, [](uint64_t a, uint64_t b) { return ri(floatCompareG(w(a), w(b))); }},
      {"floatCompareL", I, F, F, 2, kNone, [](uint64_t a, uint64_t b) { return ri(floatCompareL(w(a), w(b))); }},
      {"doubleAdd", D, D, D, 2, kFirst, [](uint64_t a, uint64_t b) { return doubleAdd(a, b); }},
      {"doubleMultiply", D, D, D, 2, kFirst, [](uint64_t a, uint64_t b) { return doubleMultiply(a, b); }},
      {"doubleDivide", D, D, D, 2, kFirst, [](uint64_t a, uint64_t b) { return doubleDivide(a, b); }},
      {"doubleRemainder", D, D, D, 2, kFirst, [](uint64_t a, uint64_t b) { return doubleRemainder(a, b); }},
      {"doubleNegate", D, D, D, 1, kNone, [](uint64_t a, uint64_t) { return doubleNegate(a); }},
      {"doubleCompareG", I, D, D, 2, kNone, [](uint64_t a, uint64_t b) { return ri(doubleCompareG(a, b)); }},
      {"doubleCompareL", I, D, D, 2, kNone, [](uint64_t a, uint64_t b) { return ri(doubleCompareL(a, b)); }},
      {"intToFloat", F, I, I, 1, kNone, [](uint64_t a, uint64_t) -> uint64_t { return intToFloat(si(a)); }},
      {"intToDouble", D, I, I, 1, kNone, [](uint64_t a, uint64_t) { return intToDouble(si(a)); }},
      {"longToFloat", F, L, L, 1, kNone, [](uint64_t a, uint64_t) -> uint64_t { return longToFloat(sl(a)); }},
      {"longToDouble", D, L, L, 1, kNone, [](uint64_t a, uint64_t) { return longToDouble(sl(a)); }},
      {"floatToDouble", D, F, F, 1, NaNRule::SignedDefault, [](uint64_t a, uint64_t) { return floatToDouble(w(a)); }},
      {"doubleToFloat", F, D, D, 1, NaNRule::SignedDefault, [](uint64_t a, uint64_t) -> uint64_t { return doubleToFloat(a); }},
      {"floatToInt", I, F, F, 1, kNone, [](uint64_t a, uint64_t) { return ri(floatToInt(w(a))); }},
      {"floatToLong", L, F, F, 1, kNone, [](uint64_t a, uint64_t) { return rl(floatToLong(w(a))); }},
      {"doubleToInt", I, D, D, 1, kNone, [](uint64_t a, uint64_t) { return ri(doubleToInt(a)); }},
      {"doubleToLong", L, D, D, 1, kNone, [](uint64_t a, uint64_t) { return rl(doubleToLong(a)); }},
  };
  return routines;
}

uint64_t widthOf(Kind kind, uint64_t value) {
  return kind == Kind::Int || kind == Kind::Float ? value & 0xffffffffu : value;
}

namespace {

bool isNaN(Kind kind, uint64_t v) {
  return kind == Kind::Float ? floatIsNaN(static_cast<uint32_t>(v))
                             : kind == Kind::Double && doubleIsNaN(v);
}

uint64_t quiet(Kind kind, uint64_t v) {
  return v | (kind == Kind::Float ? kFloatQuietBit : kDoubleQuietBit);
}

uint64_t defaultNaN(Kind kind) {
  return kind == Kind::Float ? kFloatDefaultNaN : kDoubleDefaultNaN;
}

uint64_t signOf(Kind kind, uint64_t v) {
  return kind == Kind::Float ? v & kFloatSign : v & kDoubleSign;
}

}  // namespace

uint64_t expectedResult(const Routine& routine, uint64_t a, uint64_t b, uint64_t javaResult) {
  const Kind kind = routine.result;
  javaResult = widthOf(kind, javaResult);
  if (routine.nan == NaNRule::None || !isNaN(kind, javaResult)) {
    return javaResult;
  }
  switch (routine.nan) {
    case NaNRule::Subtract:
      b ^= kind == Kind::Float ? kFloatSign : kDoubleSign;
      [[fallthrough]];
    case NaNRule::FirstOperand:
      if (isNaN(kind, a)) {
        return quiet(kind, a);
      }
      if (isNaN(kind, b)) {
        return quiet(kind, b);
      }
      return defaultNaN(kind);
    case NaNRule::SignedDefault:
      // The operand has the other width: its sign moves to the result's sign bit.
      if (kind == Kind::Float) {
        return defaultNaN(kind) | static_cast<uint32_t>(signOf(Kind::Double, a) >> 32);
      }
      return defaultNaN(kind) | (signOf(Kind::Float, a) << 32);
    case NaNRule::None:
      break;
  }
  return javaResult;
}

}  // namespace brevanic::arith::test
