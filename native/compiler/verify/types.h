#pragma once
// Verification types: what the verifier knows about one local variable or operand-stack slot.
// A type is a 32-bit value:
//   0 Top (unusable)        1 Integer (also boolean, byte, char, short)     2 Float
//   3 Double, first slot    10 Double, second slot
//   4 Long, first slot      9 Long, second slot
//   5 Null                  6 UninitializedThis (a constructor's this before super())
//   14 any reference: only ever required, never held (Null, UninitializedThis, class and
//      uninitialized types match it)
//   a class reference: an initialised object of that class (16 or more, a multiple of 4)
//   offset * 16 + 17: the object made by the new instruction at that bytecode offset, not yet
//      initialised
#include <cstdint>

namespace brevanic::compiler::verify {

using Type = std::uint32_t;

// A class as the verifier sees it: 16 or more and a multiple of 4; 0 stands for no class.
using ClassRef = std::uint32_t;

namespace type {
inline constexpr Type kTop = 0, kInteger = 1, kFloat = 2, kDouble = 3, kLong = 4, kNull = 5,
                      kUninitializedThis = 6, kLong2 = 9, kDouble2 = 10, kAnyReference = 14;
}  // namespace type

inline constexpr Type uninitialized(std::uint32_t newOffset) { return newOffset * 16 + 17; }
inline constexpr bool isUninitialized(Type t) { return t >= 17 && (t & 15) == 1; }
inline constexpr std::uint32_t newOffsetOf(Type t) { return (t - 17) / 16; }
inline constexpr bool isClass(Type t) { return t >= 16 && (t & 3) == 0; }
// Any value the garbage collector must see as a reference.
inline constexpr bool isReference(Type t) {
  return t == type::kNull || t == type::kUninitializedThis || t >= 16;
}
// Halves of two-slot values.
inline constexpr bool isTwoSlotFirst(Type t) { return t == type::kLong || t == type::kDouble; }
inline constexpr bool isTwoSlotSecond(Type t) { return t == type::kLong2 || t == type::kDouble2; }
inline constexpr Type secondSlotOf(Type first) {
  return first == type::kLong ? type::kLong2 : type::kDouble2;
}
// A value a generic one-slot instruction (pop, dup, swap) may move.
inline constexpr bool isOneSlotValue(Type t) {
  return t != type::kTop && !isTwoSlotFirst(t) && !isTwoSlotSecond(t);
}

}  // namespace brevanic::compiler::verify
