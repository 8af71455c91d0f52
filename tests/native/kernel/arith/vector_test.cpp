// Every C++ routine against the reference vectors computed by the host's Java.
#include <gtest/gtest.h>

#include <cstdio>

#include "routines.h"
#include "vectors.h"

namespace brevanic::arith::test {
namespace {

class RoutineVectors : public ::testing::TestWithParam<Routine> {};

TEST_P(RoutineVectors, MatchJava) {
  const Routine& routine = GetParam();
  int failures = 0;
  for (const Vector& v : readVectors(routine.name)) {
    // Operands and result are masked to their kinds' widths before being compared, so stray high
    // bits cannot make equal values differ.
    const uint64_t a = widthOf(routine.first, v.a);
    const uint64_t b = widthOf(routine.second, v.b);
    const uint64_t expected = expectedResult(routine, a, b, v.result);
    const uint64_t actual = widthOf(routine.result, routine.call(a, b));
    // The second test runs only on a mismatch, so it counts mismatches alone. The first ten are
    // printed: 500 of them give ten messages and the final check.
    if (actual != expected && ++failures <= 10) {
      ADD_FAILURE() << routine.name << std::hex << "(0x" << a << ", 0x" << b << ") = 0x"
                    << actual << ", expected 0x" << expected;
    }
  }
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Arith, RoutineVectors, ::testing::ValuesIn(allRoutines()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brevanic::arith::test
