// The ARM entry points as compiled code calls them: every reference vector through the
// register convention on a 4-byte aligned stack, the registers each entry must preserve,
// and the divide-by-zero trap raised at the caller's call site.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "routines.h"
#include "vectors.h"

extern "C" {
struct EntryCall {
  uint32_t entry;
  uint32_t arguments[4];
  uint32_t results[2];
  uint32_t callSite;
  uint32_t spBefore;
  uint32_t spAfter;
  uint32_t preserved[8];  // r4-r11
};
void callArithEntry(EntryCall* call);
extern uint32_t arithTrapSite;

#define BREVANIC_ARITH_ENTRIES(X)                                                              \
  X(intDivide) X(intRemainder) X(highestSetBit) X(mantissaDivide) X(mantissaSquareRoot)        \
  X(longAdd) X(longSubtract) X(longMultiply) X(longNegate) X(longAnd) X(longOr) X(longXor)     \
  X(longShiftLeft) X(longShiftRight) X(longShiftRightUnsigned) X(longCompare) X(longDivide)    \
  X(longRemainder) X(floatAdd) X(floatSubtract) X(floatMultiply) X(floatDivide)                \
  X(floatRemainder) X(floatNegate) X(floatCompareG) X(floatCompareL) X(doubleAdd)              \
  X(doubleMultiply) X(doubleDivide) X(doubleRemainder) X(doubleNegate) X(doubleCompareG)       \
  X(doubleCompareL) X(intToFloat) X(intToDouble) X(longToFloat) X(longToDouble)                \
  X(floatToDouble) X(doubleToFloat) X(floatToInt) X(floatToLong) X(doubleToInt)                \
  X(doubleToLong)
#define BREVANIC_DECLARE_ENTRY(name) void name();
BREVANIC_ARITH_ENTRIES(BREVANIC_DECLARE_ENTRY)
}

namespace brevanic::arith::test {
namespace {

// The global entry symbols, never the C++ routines of the same names in brevanic::arith.
uint32_t entryAddress(const std::string& name) {
#define BREVANIC_MATCH_ENTRY(entry) \
  if (name == #entry) return reinterpret_cast<uint32_t>(&::entry);
  BREVANIC_ARITH_ENTRIES(BREVANIC_MATCH_ENTRY)
#undef BREVANIC_MATCH_ENTRY
  ADD_FAILURE() << "no entry " << name;
  return 0;
}

bool isWide(Kind kind) { return kind == Kind::Long || kind == Kind::Double; }

// Places the operands in r0-r3 as compiled code does: words in order, a 64-bit value as a
// pair, low word first.
void placeArguments(const Routine& routine, uint64_t a, uint64_t b, uint32_t (&registers)[4]) {
  int slot = 0;
  auto place = [&](Kind kind, uint64_t v) {
    registers[slot++] = static_cast<uint32_t>(v);
    if (isWide(kind)) {
      registers[slot++] = static_cast<uint32_t>(v >> 32);
    }
  };
  place(routine.first, a);
  if (routine.arity == 2) {
    place(routine.second, b);
  }
}

uint64_t resultOf(const Routine& routine, const EntryCall& call) {
  const uint64_t low = call.results[0];
  return isWide(routine.result) ? low | (static_cast<uint64_t>(call.results[1]) << 32) : low;
}

// What a call changed that it must leave intact (empty when nothing).
std::string damage(const EntryCall& call) {
  std::string found;
  if (call.spBefore % 8 != 4) {
    found += " called with sp not 4 mod 8;";
  }
  if (call.spAfter != call.spBefore) {
    found += " sp changed;";
  }
  for (int r = 0; r < 8; ++r) {
    if (call.preserved[r] != 0x40404040u + 0x10101010u * r) {
      found += " r" + std::to_string(r + 4) + " changed;";
    }
  }
  return found;
}

EntryCall callEntry(uint32_t entry, const uint32_t (&arguments)[4]) {
  EntryCall call{};
  call.entry = entry;
  std::memcpy(call.arguments, arguments, sizeof arguments);
  callArithEntry(&call);
  return call;
}

class EntryVectors : public ::testing::TestWithParam<Routine> {};

TEST_P(EntryVectors, MatchJavaAndPreserveRegisters) {
  const Routine& routine = GetParam();
  const uint32_t entry = entryAddress(routine.name);
  arithTrapSite = 0;
  int failures = 0;
  for (const Vector& v : readVectors(routine.name)) {
    const uint64_t a = widthOf(routine.first, v.a);
    const uint64_t b = widthOf(routine.second, v.b);
    uint32_t arguments[4] = {};
    placeArguments(routine, a, b, arguments);
    const EntryCall call = callEntry(entry, arguments);
    const uint64_t expected = expectedResult(routine, a, b, v.result);
    const uint64_t actual = widthOf(routine.result, resultOf(routine, call));
    const std::string damaged = damage(call);
    if ((actual != expected || !damaged.empty()) && ++failures <= 10) {
      ADD_FAILURE() << routine.name << std::hex << "(0x" << a << ", 0x" << b << ") = 0x"
                    << actual << ", expected 0x" << expected << damaged;
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(arithTrapSite, 0u);
}

INSTANTIATE_TEST_SUITE_P(Arith, EntryVectors, ::testing::ValuesIn(allRoutines()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArithEntries, ZeroDivisorTrapsAtTheCallersCallSite) {
  struct Case {
    const char* entry;
    uint32_t arguments[4];
  };
  const Case cases[] = {
      {"intDivide", {7, 0, 0, 0}},
      {"intRemainder", {0x80000000u, 0, 0, 0}},
      {"longDivide", {1, 2, 0, 0}},
      {"longRemainder", {0, 0x80000000u, 0, 0}},
  };
  for (const Case& c : cases) {
    arithTrapSite = 0;
    const EntryCall call = callEntry(entryAddress(c.entry), c.arguments);
    EXPECT_EQ(damage(call), "") << c.entry;
    EXPECT_NE(call.callSite, 0u);
    EXPECT_EQ(arithTrapSite, call.callSite) << c.entry;
    EXPECT_EQ(call.results[0], 0x7ea9u) << c.entry << " did not end in the trap";
  }
  // A divisor whose low word is zero is not zero.
  arithTrapSite = 0;
  const EntryCall call = callEntry(entryAddress("longDivide"), {0, 4, 0, 2});
  EXPECT_EQ(arithTrapSite, 0u);
  EXPECT_EQ(call.results[0], 2u);
  EXPECT_EQ(call.results[1], 0u);
}

}  // namespace
}  // namespace brevanic::arith::test
