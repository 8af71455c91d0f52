// The arithmetic routines under test, described once for the vector and entry tests: name
// (also the vector file's and the entry's), operand and result kinds, the C++ routine, and
// which NaN a NaN result must be (the reference Java on x86 gives other NaN bits).
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace brevanic::arith::test {

enum class Kind { Int, Long, Float, Double };

enum class NaNRule {
  None,           // the result is never a NaN, or is compared bit for bit
  FirstOperand,   // first NaN operand quieted, else the default NaN
  Subtract,       // as FirstOperand with the second operand's sign flipped
  SignedDefault,  // the default NaN with the operand's sign
};

struct Routine {
  const char* name;
  Kind result;
  Kind first;
  Kind second;  // unused when arity is 1
  int arity;
  NaNRule nan;
  uint64_t (*call)(uint64_t a, uint64_t b);
};

const std::vector<Routine>& allRoutines();

// Names a routine in test output.
inline void PrintTo(const Routine& routine, std::ostream* out) { *out << routine.name; }

// The value a correct routine returns for operands a, b when Java computed javaResult.
uint64_t expectedResult(const Routine& routine, uint64_t a, uint64_t b, uint64_t javaResult);

// Masks a value to its kind's width.
uint64_t widthOf(Kind kind, uint64_t value);

}  // namespace brevanic::arith::test
