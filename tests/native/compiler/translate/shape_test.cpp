// The code and masks the compiler gives for small methods compiled by ecj: switch forms, the
// null-check and bounds-check sets, back-edge polls, call-site masks and failures.
#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/codegen/arm_encoding.h"
#include "compiler/codegen/code_address.h"
#include "layout/object_layout.h"
#include "layout/poll_block.h"
#include "layout/string_layout.h"
#include "snippet_world.h"

namespace brevanic::compiler::translate::testing {
namespace {

using namespace codegen;

class Shapes : public ::testing::Test {
 protected:
  Shapes()
      : world(BREVANIC_SNIPPET_CLASSES,
              {"snippets.Snippets", "snippets.Point", "snippets.Shapes", "snippets.Gone", "snippets.Yielding"}) {}

  // The instruction words of a compiled method (its single room). Literal words (addresses
  // of classes and statics, which are host addresses here and change from run to run) are
  // left out: read as instructions, one could pass for anything a test counts.
  std::vector<uint32_t> words(const std::string& cls, const std::string& name) {
    CompiledMethod m = world.compile(cls, name);
    EXPECT_FALSE(m.failure) << m.failure->message;
    const std::map<uint32_t, Relocation>& relocations = world.sink().relocations();
    std::vector<uint32_t> out;
    for (uint32_t at = m.entry; at < m.entry + m.codeBytes; at += 4) {
      auto r = relocations.find(at);
      if (r == relocations.end() || r->second.use == WordUse::Branch) out.push_back(world.sink().readWord(at));
    }
    return out;
  }
  static bool isCall(uint32_t w, Cond cond) { return isBranch(w) && (w >> 24 & 1) && Cond(w >> 28) == cond; }
  // How many times a BL with the condition follows a CMP against an immediate.
  static int checks(const std::vector<uint32_t>& code, Cond cond) {
    int n = 0;
    for (size_t i = 1; i < code.size(); ++i) {
      if (isCall(code[i], cond) && (code[i - 1] & 0x0FF00000) == 0x03500000) ++n;
    }
    return n;
  }
  static int count(const std::vector<uint32_t>& code, auto predicate) {
    return int(std::count_if(code.begin(), code.end(), predicate));
  }

  SnippetWorld world;
};

// (operation, amount) of the key subtractions of a lookupswitch: SUB or ADD of immediates to
// one register, a run of them ending with the one that sets the flags.
std::vector<std::pair<char, uint32_t>> keySubtractions(const std::vector<uint32_t>& code) {
  std::vector<std::pair<char, uint32_t>> out;
  uint32_t pending = 0;
  for (uint32_t w : code) {
    bool immediate = w & 1u << 25, flags = w & 1u << 20;
    uint32_t opcode = w >> 21 & 15;
    if ((w & 0x0C000000) != 0 || !immediate || (opcode != 2 && opcode != 4) ||
        (w >> 12 & 15) != (w >> 16 & 15)) {
      continue;
    }
    uint32_t rotation = 2 * (w >> 8 & 15), imm = w & 0xFF;
    pending += rotation ? (imm >> rotation | imm << (32 - rotation)) : imm;
    if (!flags) continue;
    out.emplace_back(opcode == 2 ? '-' : '+', pending);
    pending = 0;
  }
  return out;
}

TEST_F(Shapes, LookupswitchSplitsOnKeysAndSubtractsDifferences) {
  std::vector<uint32_t> code = words("snippets.Snippets", "sparse");
  std::vector<std::pair<char, uint32_t>> expected = {
      {'-', 1000}, {'+', 999}, {'-', 9}, {'-', 90}, {'-', 9000}};
  EXPECT_EQ(keySubtractions(code), expected);
  EXPECT_EQ(count(code, [](uint32_t w) { return isBranch(w) && Cond(w >> 28) == Cond::GT; }), 1);
  EXPECT_EQ(count(code, [](uint32_t w) { return isBranch(w) && Cond(w >> 28) == Cond::EQ; }), 5);

  std::vector<uint32_t> four = words("snippets.Snippets", "fourKeys");
  EXPECT_EQ(count(four, [](uint32_t w) { return isBranch(w) && Cond(w >> 28) == Cond::EQ; }), 4);
  EXPECT_EQ(count(four, [](uint32_t w) { return isBranch(w) && Cond(w >> 28) == Cond::GT; }), 0);
}

TEST_F(Shapes, ConsecutiveKeysBecomeJumpTables) {
  auto addlsPc = [](uint32_t w) { return (w & 0xFFFFF000) == 0x908FF000; };
  EXPECT_EQ(count(words("snippets.Snippets", "table"), addlsPc), 1);
  EXPECT_EQ(count(words("snippets.Shapes", "runs"), addlsPc), 1);
  // Keys spanning more than 2^31 are tested one by one.
  EXPECT_EQ(count(words("snippets.Snippets", "extremes"), addlsPc), 0);
  EXPECT_EQ(count(words("snippets.Snippets", "sparse"), addlsPc), 0);
}

TEST_F(Shapes, NullChecksHoldWhileTheLocalIsNotStored) {
  EXPECT_EQ(checks(words("snippets.Shapes", "twoFields"), Cond::EQ), 1);
  // Checked on both ways into the join.
  EXPECT_EQ(checks(words("snippets.Shapes", "twoFieldsAcrossBranch"), Cond::EQ), 1);
  // One way stores another object into p.
  EXPECT_EQ(checks(words("snippets.Shapes", "twoFieldsAfterStore"), Cond::EQ), 2);
  // Checked before the loop and never stored in it: no check in the loop.
  EXPECT_EQ(checks(words("snippets.Shapes", "checkedBeforeLoop"), Cond::EQ), 1);
  // A new array is checked by nobody, but the loop stores another array into a: the element
  // read in the loop keeps its check.
  EXPECT_EQ(checks(words("snippets.Snippets", "reassigned"), Cond::EQ), 1);
  // The loop's test reads a.length before every way into the body: no check in the body.
  EXPECT_EQ(checks(words("snippets.Shapes", "testedInLoop"), Cond::EQ), 1);
  EXPECT_EQ(checks(words("snippets.Snippets", "lengthInLoop"), Cond::EQ), 1);
  // Copies of locals known non-null are known non-null: new arrays swapped in a loop need
  // no check; a copy of an argument does.
  EXPECT_EQ(checks(words("snippets.Shapes", "swapped"), Cond::EQ), 0);
  EXPECT_EQ(checks(words("snippets.Shapes", "copied"), Cond::EQ), 1);
  // p is read only where the test found it non-null.
  EXPECT_EQ(checks(words("snippets.Shapes", "testedForNull"), Cond::EQ), 0);
  // this is never null.
  EXPECT_EQ(checks(words("snippets.Point", "sum"), Cond::EQ), 0);
}

TEST_F(Shapes, SelectsAreAConditionalMoveWithoutBranches) {
  std::vector<uint32_t> code = words("snippets.Shapes", "minimum");
  auto conditional = [](uint32_t w) { return Cond(w >> 28) != Cond::AL; };
  EXPECT_EQ(count(code, [&](uint32_t w) { return isBranch(w) && !(w >> 24 & 1) && conditional(w); }), 0);
  EXPECT_EQ(count(code, [&](uint32_t w) {
              return conditional(w) && (w & 0x0DE00000) == 0x01A00000;  // MOV<cond>
            }), 1);
}

TEST_F(Shapes, AThreeWayComparisonHasNoBranch) {
  std::vector<uint32_t> code = words("snippets.Snippets", "comparator");
  auto conditional = [](uint32_t w) { return Cond(w >> 28) != Cond::AL; };
  EXPECT_EQ(count(code, [&](uint32_t w) { return isBranch(w) && !(w >> 24 & 1) && conditional(w); }), 0);
  EXPECT_EQ(count(code, conditional), 2);
}

TEST_F(Shapes, LoopRegistersAreLoadedAgainAfterAPoll) {
  // The array is the local the loop reads most and lives in a frame word: it is kept in a
  // scratch register, loaded again from its word after the poll's call.
  const uint32_t before = world.compiler().stats().loopRegisters;
  std::vector<uint32_t> code = words("snippets.Shapes", "referenceKept");
  EXPECT_EQ(world.compiler().stats().loopRegisters, before + 1);
  auto reload = [](uint32_t w) {
    Reg rd = Reg(w >> 12 & 15);
    return (w & 0x0FFF0000) == 0x059D0000 && (rd == ip || rd == r3);  // LDR rd, [sp, #x]
  };
  // Every poll's call (the loop is copied for its guard: two) is followed by the load.
  int polls = 0, reloads = 0;
  for (size_t i = 1; i < code.size(); ++i) {
    if (!isCall(code[i - 1], Cond::AL)) continue;
    ++polls;
    if (reload(code[i])) ++reloads;
  }
  EXPECT_GE(polls, 1);
  EXPECT_EQ(reloads, polls);
}

TEST_F(Shapes, ResultsAreComputedIntoTheirRegisters) {
  // After the prologue no computed value is moved from a scratch register into a callee
  // register: it is computed there, for a local (accumulate) or for a stack entry kept
  // across a call (keptAcrossCall).
  for (auto [cls, name] : {std::pair{"snippets.Snippets", "accumulate"},
                           std::pair{"snippets.Shapes", "keptAcrossCall"}}) {
    std::vector<uint32_t> code = words(cls, name);
    auto body = std::find_if(code.begin(), code.end(), [](uint32_t w) {
      return (w & 0xFFFFF000) == (dataProcessing(DpOp::ADD, fp, sp, Operand2::imm(0)) & 0xFFFFF000);
    });
    ASSERT_NE(body, code.end());
    auto scratch = [](uint32_t r) { return r <= 3 || r == ip || r == lr; };
    EXPECT_EQ(std::count_if(body, code.end(), [&](uint32_t w) {
                bool movRegister = (w & 0x0FEF0FF0) == 0x01A00000;
                return movRegister && (w >> 12 & 15) >= 4 && (w >> 12 & 15) <= 9 && scratch(w & 15);
              }), 0) << name;
    // 31 * s and 7 * i need no MUL.
    EXPECT_EQ(count(code, [](uint32_t w) { return (w & 0x0FE000F0) == 0x00000090; }), 0) << name;
  }
  // The argument n - 1 is computed into r0.
  std::vector<uint32_t> code = words("snippets.Snippets", "factorial");
  EXPECT_EQ(count(code, [](uint32_t w) { return (w & 0x0FEF0FF0) == 0x01A00000 && (w >> 12 & 15) == r0; }), 0);
}

TEST_F(Shapes, BoundsChecksAreMadeOncePerPairAndNotForKnownLengths) {
  std::vector<uint32_t> same = words("snippets.Shapes", "sameElement");
  EXPECT_EQ(count(same, [](uint32_t w) { return isBranch(w) && (w >> 24 & 1) && Cond(w >> 28) == Cond::LS; }), 1);
  EXPECT_EQ(checks(same, Cond::EQ), 1);
  // Stores into a new array of constant length through constant indexes: no checks at all.
  std::vector<uint32_t> known = words("snippets.Shapes", "initialised");
  EXPECT_EQ(count(known, [](uint32_t w) {
              return isBranch(w) && (w >> 24 & 1) && (Cond(w >> 28) == Cond::LS || Cond(w >> 28) == Cond::LE);
            }), 0);
  EXPECT_EQ(checks(known, Cond::EQ), 0);
}

TEST_F(Shapes, StoreChecksAreLeftOutOnlyWhereTheClassIsKnown) {
  auto storeChecks = [&](const std::string& name) {
    CompiledMethod m = world.compile("snippets.Shapes", name);
    EXPECT_FALSE(m.failure) << m.failure->message;
    int n = 0;
    for (const auto& [at, r] : world.sink().relocations()) {
      if (at >= m.entry && at < m.entry + m.codeBytes && r.use == WordUse::Branch &&
          r.target == Target::runtime(RuntimeEntry::CheckArrayStore)) {
        ++n;
      }
    }
    return n;
  };
  // String literals and nulls into new String[] and Object[]; an array into the Object[].
  EXPECT_EQ(storeChecks("tables"), 1);
  // A parameter's array, any value not a literal, an array stored into a new Object[].
  EXPECT_EQ(storeChecks("storesChecked"), 4);
}

TEST_F(Shapes, CountedLoopsOverTheLengthNeedNoBoundsCheck) {
  auto boundsChecks = [](const std::vector<uint32_t>& code) {
    return count(code, [](uint32_t w) { return isBranch(w) && (w >> 24 & 1) && Cond(w >> 28) == Cond::LS; });
  };
  EXPECT_EQ(boundsChecks(words("snippets.Snippets", "countedSum")), 0);
  // A store to the array or the index in the loop, an access behind the increment, or a
  // start below 0 keep the checks.
  EXPECT_EQ(boundsChecks(words("snippets.Snippets", "countedReassigned")), 2);
  EXPECT_EQ(boundsChecks(words("snippets.Snippets", "countedIndexChanged")), 2);
  EXPECT_EQ(boundsChecks(words("snippets.Snippets", "countedIncrementFirst")), 1);
  EXPECT_EQ(boundsChecks(words("snippets.Snippets", "countedFromMinusOne")), 1);
  // Starting at the sum of enclosing indexes and stepping by one: none in the sieve.
  EXPECT_EQ(boundsChecks(words("snippets.Snippets", "sieve")), 0);
  // A step or a start that may be negative keeps the check.
  EXPECT_EQ(boundsChecks(words("snippets.Snippets", "steppedBy")), 1);
  EXPECT_EQ(boundsChecks(words("snippets.Snippets", "startsAtSum")), 1);
}

TEST_F(Shapes, RotationsAreOneOperandAndShiftsFoldIntoTheirUse) {
  // A data-processing instruction whose register operand is shifted by a constant.
  auto shifted = [](uint32_t w, Shift shift) {
    return (w & 0x0E000010) == 0 && Cond(w >> 28) == Cond::AL && Shift(w >> 5 & 3) == shift && (w >> 7 & 31) != 0;
  };
  std::vector<uint32_t> rotations = words("snippets.Snippets", "rotations");
  EXPECT_EQ(count(rotations, [&](uint32_t w) { return shifted(w, Shift::ROR); }), 6);
  // Of the nine shifts by 1-31, the first of `bytes` and the two that meet behind a branch
  // stay MOVs; the other six are operands of the ORR, SUB, AND or RSB that uses them (and the
  // multiply by 31 is one RSB with a shifted operand).
  std::vector<uint32_t> operands = words("snippets.Snippets", "shiftedOperands");
  auto anyShift = [&](uint32_t w) { return shifted(w, Shift::LSL) || shifted(w, Shift::LSR) || shifted(w, Shift::ASR); };
  EXPECT_EQ(count(operands, anyShift), 11);
  EXPECT_EQ(count(operands, [&](uint32_t w) { return anyShift(w) && DpOp(w >> 21 & 15) == DpOp::MOV; }), 3);
  // ~a & b and c & ~b: a BIC each, no MVN.
  auto op = [](uint32_t w, DpOp o) { return (w & 0x0C000000) == 0 && !isBranch(w) && DpOp(w >> 21 & 15) == o; };
  EXPECT_EQ(count(operands, [&](uint32_t w) { return op(w, DpOp::BIC); }), 2);
  EXPECT_EQ(count(operands, [&](uint32_t w) { return op(w, DpOp::MVN); }), 0);
}

TEST_F(Shapes, GuardedLoopsCheckOnlyInTheLoopAsWritten) {
  // window() reads a[i - 1] and a[i + 2] and stores a[i]: the loop as written checks the
  // three, the copies the guard enters (one polling, one for at most 32 turns) check none;
  // the three close with a branch back.
  std::vector<uint32_t> code = words("snippets.Snippets", "window");
  auto boundsTraps = [](uint32_t w) { return isCall(w, Cond::LS); };
  EXPECT_EQ(count(code, boundsTraps), 3);
  EXPECT_EQ(count(code, [](uint32_t w) { return isBranch(w) && !(w >> 24 & 1) && Cond(w >> 28) == Cond::LT && (w & 0x800000); }), 3);
  EXPECT_EQ(world.compiler().stats().guardedLoops, 1u);
  // The copy knows a non-null, and reads a[i - 1] and a[i + 2] at offsets 12 and 24 from
  // a + 4i; the loop as written checks a once, computes i - 1 and i + 2 and reads at 16.
  EXPECT_EQ(count(code, [](uint32_t w) { return isCall(w, Cond::EQ); }), 1);
  auto wordLoad = [](uint32_t w, uint32_t offset) { return (w & 0x0FF00000) == 0x05900000 && (w & 0xFFF) == offset; };
  EXPECT_EQ(count(code, [&](uint32_t w) { return wordLoad(w, 24); }), 2);
  auto immediate = [](uint32_t w, DpOp o, uint32_t value) {
    return (w & 0x0E000000) == 0x02000000 && DpOp(w >> 21 & 15) == o && (w & 0xFFF) == value;
  };
  EXPECT_EQ(count(code, [&](uint32_t w) { return immediate(w, DpOp::SUB, 1); }), 1);
  EXPECT_EQ(count(code, [&](uint32_t w) { return immediate(w, DpOp::ADD, 2); }), 1);
}

TEST_F(Shapes, GuardedLoopsOfFewTurnsRunACopyWithoutPoll) {
  // window's guard counts the turns, n - start, and enters a third copy, whose back edge does
  // not poll, when there are at most 32 (compared unsigned: a difference below 0 makes no
  // turn, and one that wraps is not few); the loop as written and the other copy poll.
  const uint32_t flag = loadWord(lr, Address::imm(sl, kernel::kPollFlagOffset));
  auto polls = [&](const std::vector<uint32_t>& code) { return count(code, [&](uint32_t w) { return w == flag; }); };
  auto turnsCompared = [](const std::vector<uint32_t>& code) {
    for (size_t k = 0; k + 1 < code.size(); ++k) {
      if ((code[k] & 0xFFF0FFFF) == 0xE3500020 && isBranch(code[k + 1]) && Cond(code[k + 1] >> 28) == Cond::LS) return true;
    }
    return false;
  };
  std::vector<uint32_t> window = words("snippets.Snippets", "window");
  EXPECT_TRUE(turnsCompared(window));
  EXPECT_EQ(polls(window), 2);
  // No third copy for lagPack, whose index steps on some turns only (its turns are not
  // bounded by the guard: every back edge polls), for a loop that is not guarded, nor for
  // rowShifted, a short loop whose back edges poll in no copy.
  for (const char* name : {"lagPack", "squares", "rowShifted"}) {
    std::vector<uint32_t> code = words("snippets.Snippets", name);
    EXPECT_FALSE(turnsCompared(code)) << name;
  }
  EXPECT_EQ(polls(words("snippets.Snippets", "lagPack")), 2);
}

TEST_F(Shapes, ABuffersLockIsTestedOnceForTheCopyOfFewTurns) {
  // appendChecked's b is checked before the loop: the guard tests its lock (LDRLS) on the
  // way to the copy of few turns, whose append neither tests it nor calls (its rare case goes
  // on in the loop as written). appendUnchecked's b may be null there: all three copies test
  // the lock and call append.
  auto guardLockLoad = [](uint32_t w) {
    return (w & 0x0FF00000) == 0x05900000 && (w & 0xFFF) == offsetof(kernel::ObjectHeader, lock) &&
           Cond(w >> 28) == Cond::LS;
  };
  auto calls = [](uint32_t w) { return isCall(w, Cond::AL); };
  std::vector<uint32_t> checked = words("snippets.Shapes", "appendChecked");
  std::vector<uint32_t> unchecked = words("snippets.Shapes", "appendUnchecked");
  EXPECT_EQ(count(checked, guardLockLoad), 1);
  EXPECT_EQ(count(unchecked, guardLockLoad), 0);
  EXPECT_EQ(count(checked, calls) + 1, count(unchecked, calls));
  // The copy of few turns leaves for its rare case (BCS) before the append's work, which is
  // then unconditional: qemu makes a branch of each conditional instruction. The other
  // copies store under CC.
  auto halfStore = [](uint32_t w, Cond c) { return (w & 0x0E5000F0) == 0x004000B0 && Cond(w >> 28) == c; };
  auto unconditionalStores = [&](const std::vector<uint32_t>& code) {
    int n = 0;
    for (size_t i = 0; i < code.size(); ++i) {
      if (!halfStore(code[i], Cond::AL)) continue;
      ++n;
      EXPECT_TRUE(i >= 2 && (code[i - 2] & 0x0F000000) == 0x0A000000 && Cond(code[i - 2] >> 28) == Cond::CS);
    }
    return n;
  };
  EXPECT_EQ(unconditionalStores(checked), 1);
  EXPECT_EQ(count(checked, [&](uint32_t w) { return halfStore(w, Cond::CC); }), 2);
  EXPECT_EQ(unconditionalStores(unchecked), 0);
}

TEST_F(Shapes, CharacterSearchesInLoopsRunInPlace) {
  // A search inside a loop is the leaf's scan in place (three post-indexed LDRH r2, [r0], #2:
  // the odd character and the pair), up to four a method; the rest call the leaf. The other
  // call is the back edge's poll.
  auto scanLoads = [](uint32_t w) {
    return w == loadStoreHalf(HalfOp::LDRH, r2, Address::imm(r0, 2, Index::PostIndex)) ||
           w == loadStoreHalf(HalfOp::LDRH, r2, Address::imm(r0, 2, Index::PostIndex), Cond::NE);
  };
  auto calls = [](uint32_t w) { return isCall(w, Cond::AL); };
  for (auto [name, inPlace, leafCalls] : {std::tuple{"spaces", 1, 1}, std::tuple{"fiveSearches", 4, 1}}) {
    std::vector<uint32_t> code = words("snippets.Shapes", name);
    EXPECT_EQ(count(code, scanLoads), 3 * inPlace) << name;
    EXPECT_EQ(count(code, calls), leafCalls + 1) << name;
  }
}

TEST_F(Shapes, OffsetsSteppedWithTheIndexAreGuarded) {
  // packWords reads block[offset + k] with offset += 4 beside i++: the loop as written checks
  // the three reads, the copies none, reading at 16 + k from block + offset (LDRSB #19 for k = 3).
  auto boundsTraps = [](uint32_t w) { return isCall(w, Cond::LS); };
  auto signedByteLoad = [](uint32_t w, uint32_t offset) {
    return (w & 0x0FF000F0) == 0x01D000D0 && ((w >> 4 & 0xF0) | (w & 0xF)) == offset;
  };
  std::vector<uint32_t> code = words("snippets.Snippets", "packWords");
  EXPECT_EQ(world.compiler().stats().guardedLoops, 1u);
  EXPECT_EQ(count(code, boundsTraps), 3);
  EXPECT_EQ(count(code, [&](uint32_t w) { return signedByteLoad(w, 19); }), 2);
  // skipPack steps offset on some turns: block[offset + 2] before the step is guarded,
  // block[offset - 1] after it checked in all three copies.
  EXPECT_EQ(count(words("snippets.Snippets", "skipPack"), boundsTraps), 4);
  EXPECT_EQ(world.compiler().stats().guardedLoops, 2u);
  // lagPack's index steps on some turns only: the bound does not count the turns. The loop
  // is copied for block's null check alone, and both copies check block[offset].
  EXPECT_EQ(count(words("snippets.Snippets", "lagPack"), boundsTraps), 2);
  EXPECT_EQ(world.compiler().stats().guardedLoops, 3u);
}

TEST_F(Shapes, ShortLoopsAreCopiedForTheirNullChecks) {
  // rowWindow reads a row that may be null at computed columns: the guard tests it, the copy
  // checks it nowhere, the loop as written once. The columns read are tested in [0, 64): the
  // guard compares the row's length with 64, and only the loop as written checks the bounds.
  std::vector<uint32_t> code = words("snippets.Snippets", "rowWindow");
  EXPECT_EQ(world.compiler().stats().guardedLoops, 1u);
  EXPECT_EQ(checks(code, Cond::EQ), 1);
  EXPECT_EQ(count(code, [](uint32_t w) { return isCall(w, Cond::LS); }), 1);
  // reassigned copies b into a: b is never read through, and nothing is copied.
  words("snippets.Snippets", "reassigned");
  EXPECT_EQ(world.compiler().stats().guardedLoops, 1u);
  // rowShifted moves the column after its test: the loop is copied for the row's null check,
  // and both copies check the read.
  EXPECT_EQ(count(words("snippets.Snippets", "rowShifted"), [](uint32_t w) { return isCall(w, Cond::LS); }), 2);
  EXPECT_EQ(world.compiler().stats().guardedLoops, 2u);
}

TEST_F(Shapes, StringReadsInGuardedLoopsSkipTheCountCheck) {
  // charSum reads s.charAt(i) and a constant's charAt(i + 1) below a local bound, then
  // s.charAt(i) below s.length(): the loops as written check the three reads, the copies none.
  std::vector<uint32_t> code = words("snippets.Shapes", "charSum");
  EXPECT_EQ(world.compiler().stats().guardedLoops, 2u);
  EXPECT_EQ(count(code, [](uint32_t w) { return isCall(w, Cond::LS); }), 3);
  // Both loops keep the address of s's characters in a register: its words are loaded where
  // each loop is entered and after the call of each of the four back edges' polls, never
  // for a read. The constant's characters lie outside the heap: the first loop keeps their
  // address as well, its offset loaded once where the loop is entered and never again.
  auto loadsField = [](int32_t field) {
    return [field](uint32_t w) { return (w & 0x0FF00000) == 0x05900000 && int32_t(w & 0xFFF) == field; };
  };
  EXPECT_EQ(count(code, loadsField(offsetof(kernel::StringObject, value))), 6);
  EXPECT_EQ(count(code, loadsField(offsetof(kernel::StringObject, offset))), 7);
  EXPECT_EQ(world.compiler().stats().loopRegisters, 2u);
  // The second loop keeps s's count too: its test reads the register in every copy, as
  // does the read the loop as written checks, so the count is loaded for the first loop's
  // guard of s and checked reads (3: the constant's count is known, its guard compares the
  // bound with it), the second's guard (2, and 1 for its turns) and where it is entered (1).
  EXPECT_EQ(count(code, loadsField(offsetof(kernel::StringObject, count))), 7);
  // The guard of the constant's read compares the bound with its count, 14, as an
  // immediate less one (`CMP end, #13`).
  EXPECT_GE(count(code, [](uint32_t w) { return (w & 0x0FF0F000) == 0x03500000 && (w & 0xFFF) == 13; }), 1);
}

TEST_F(Shapes, ATableReadAtAConstantsCharactersKeepsItsElementsAddress) {
  // textWidth's table is read only at the constant's characters: its loop keeps the address
  // of element 0 (`ADD r, a, #16` where the loop is entered and after each of its two polls),
  // and each of the three translations reads an element in one load indexed by the register.
  std::vector<uint32_t> code = words("snippets.Snippets", "textWidth");
  auto elementsAddress = [](uint32_t w) {
    const uint32_t rd = w >> 12 & 15;
    return (w & 0x0FF00FFF) == (0x02800000u | kernel::kArrayElementsOffset) && (rd == ip || rd == r3);
  };
  auto loadByScaledRegister = [](uint32_t w) {
    return (w & 0x0F700FF0) == 0x07100100;  // LDR rd, [rn, rm, LSL #2]
  };
  EXPECT_EQ(count(code, elementsAddress), 3);
  EXPECT_EQ(count(code, loadByScaledRegister), 3);
}

TEST_F(Shapes, AConstantsCharactersStayInALoopRegister) {
  // constantKept reads a constant's characters in a guarded copy and the loop as written:
  // their address is loaded once where the loop is entered, and no read loads the offset.
  const uint32_t before = world.compiler().stats().loopRegisters;
  std::vector<uint32_t> code = words("snippets.Snippets", "constantKept");
  EXPECT_EQ(world.compiler().stats().loopRegisters, before + 1);
  EXPECT_EQ(count(code, [](uint32_t w) {
              return (w & 0x0FF00000) == 0x05900000 && (w & 0xFFF) == offsetof(kernel::StringObject, offset);
            }),
            1);
}

TEST_F(Shapes, ConstantsAddedInARowAreOneSum) {
  // a + 16 - 1 is one ADD #15; b - 3 + 70000 - 1 stops at the literal (SUB #3) and sums the
  // constants after it; x[b - 7 + 9 - 3] computes b - 1 at once.
  std::vector<uint32_t> code = words("snippets.Snippets", "constantSums");
  auto immediates = [&](DpOp o, uint32_t value) {
    return count(code, [&](uint32_t w) {
      return (w & 0x0E000000) == 0x02000000 && DpOp(w >> 21 & 15) == o && (w & 0xFFF) == value;
    });
  };
  EXPECT_EQ(immediates(DpOp::ADD, 15), 1);
  EXPECT_EQ(immediates(DpOp::ADD, 16), 0);
  EXPECT_EQ(immediates(DpOp::SUB, 3), 1);
  EXPECT_EQ(immediates(DpOp::SUB, 7), 0);
  EXPECT_EQ(immediates(DpOp::ADD, 9), 0);
}

TEST_F(Shapes, AConstantIndexCheckedCoversTheSmallerOnes) {
  // a[3] and a[5] are checked; a[1], a[3] again, a[0], a[2] and a[4] are not.
  EXPECT_EQ(checks(words("snippets.Snippets", "constantIndexes"), Cond::LE), 2);
}

TEST_F(Shapes, ConstantIndexReadsOfALocalsArrayShareOneCheck) {
  // b[0] checks index 3 for the pure reads after it; a store between keeps each its own.
  std::vector<uint32_t> key = words("snippets.Snippets", "byteKey");
  EXPECT_EQ(checks(key, Cond::LE), 1);
  auto ldrb = [](uint32_t w) { return (w & 0x0C500000) == 0x04500000; };
  auto ldrsb = [](uint32_t w) { return (w & 0x0E1000F0) == 0x001000D0; };
  auto and255 = [](uint32_t w) { return (w & 0x0FE00FFF) == 0x020000FF; };
  EXPECT_EQ(count(key, ldrb), 3);
  EXPECT_EQ(count(key, ldrsb), 1);
  EXPECT_EQ(count(key, and255), 0);
  EXPECT_EQ(checks(words("snippets.Snippets", "byteReadsAroundAStore"), Cond::LE), 3);
}

TEST_F(Shapes, AHandlerKnowsTheLocalsItsRangeKnows) {
  // from and to are checked before the loop only: the handler's range knows them, so the
  // join after it does.
  EXPECT_EQ(checks(words("snippets.Snippets", "handlerInLoop"), Cond::EQ), 2);
}

TEST_F(Shapes, LongProductsAreInline) {
  // A product is one UMULL and an MLA per high word not known to be 0: ai (a local) times
  // b & mask one, (long) a * b two, (p >>> 32) * (long) c one, p * p two; no call (the
  // prologue's stack check aside).
  std::vector<uint32_t> code = words("snippets.Snippets", "wideProducts");
  auto umull = [](uint32_t w) { return (w & 0x0FE000F0) == 0x00800090; };
  auto mlas = [](uint32_t w) { return (w & 0x0FE000F0) == 0x00200090; };
  EXPECT_EQ(count(code, umull), 4);
  EXPECT_EQ(count(code, mlas), 6);
  EXPECT_EQ(count(code, [](uint32_t w) { return isCall(w, Cond::AL); }), 0);
  // Sign words only for the ints widened as they are (carry = c, (long) a, (long) b,
  // (long) c): the ones masked at once (a & mask, b & mask, c & mask) have none.
  auto signWord = [](uint32_t w) { return (w & 0x0FFF0FF0) == 0x01A00FC0; };  // MOV rd, rm, ASR #31
  EXPECT_EQ(count(code, signWord), 4);
}

TEST_F(Shapes, RangeTestsAreOneUnsignedComparison) {
  // x >= 0 && x < c is CMP x, c and BCS past the body; x < 0 || x >= c with a body (the
  // loop's continue too) CMP x, c and BCC past it. No comparison with 0 is left (the polls'
  // flag tests aside).
  std::vector<uint32_t> code = words("snippets.Snippets", "rangeTests");
  auto branches = [&](Cond cond) {
    return count(code, [&](uint32_t w) { return isBranch(w) && !(w >> 24 & 1) && Cond(w >> 28) == cond; });
  };
  EXPECT_EQ(branches(Cond::CS), 2);
  EXPECT_EQ(branches(Cond::CC), 2);
  EXPECT_EQ(count(code, [](uint32_t w) {
              Reg n = Reg(w >> 16 & 15);
              return n != lr && w == dataProcessing(DpOp::CMP, 0, n, Operand2::imm(0), true);
            }),
            0);
}

TEST_F(Shapes, LongSumsAreComputedIntoTheirLocal) {
  // carry += ...: ADDS and ADC write carry's registers themselves, with no moves after them
  // (in the guarded copy and the loop as written); carry >>>= 32 is one move and a zero.
  std::vector<uint32_t> code = words("snippets.Snippets", "carryAdd");
  auto adcInPlace = [](uint32_t w) {
    return (w & 0x0FE00000) == 0x00A00000 && (w >> 12 & 15) == (w >> 16 & 15);  // ADC rd, rd, ...
  };
  EXPECT_EQ(count(code, adcInPlace), 2);
  for (auto at = code.begin(); (at = std::find_if(at, code.end(), adcInPlace)) != code.end(); ++at) {
    // ADC; ADD r, t, j, LSL #2; STR low; MOV low, high; MOV high, #0
    ASSERT_LT(at + 4, code.end());
    const uint32_t low = at[-1] >> 12 & 15, high = *at >> 12 & 15;
    EXPECT_EQ(at[3], dataProcessing(DpOp::MOV, Reg(low), 0, Operand2::reg(Reg(high))));
    EXPECT_EQ(at[4], dataProcessing(DpOp::MOV, Reg(high), 0, Operand2::imm(0)));
  }
}

TEST_F(Shapes, LoopBranchesCarryTheirPoll) {
  // for (i = 1; i <= n; i++): the test at the bottom is the loop's only back edge. With no
  // switch due the flag test lets the comparison run; the poll lies on the way out.
  std::vector<uint32_t> code = words("snippets.Snippets", "squares");
  auto load = std::find(code.begin(), code.end(), loadWord(lr, Address::imm(sl, kernel::kPollFlagOffset)));
  ASSERT_LT(load + 8, code.end());
  EXPECT_EQ(load[1], dataProcessing(DpOp::CMP, 0, lr, Operand2::imm(0), true));
  EXPECT_EQ(load[2] & 0xFFF00000, 0x01500000u);  // CMPEQ i, n
  EXPECT_TRUE(isBranch(load[3]) && Cond(load[3] >> 28) == Cond::LE && branchField(load[3]) < 0);
  EXPECT_EQ(load[4], dataProcessing(DpOp::CMP, 0, lr, Operand2::imm(0), true));
  EXPECT_TRUE(isBranch(load[5]) && Cond(load[5] >> 28) == Cond::EQ && branchField(load[5]) == 1);
  EXPECT_TRUE(isCall(load[6], Cond::AL));
  // Back to the flag's load, to compare again.
  EXPECT_TRUE(isBranch(load[7]) && Cond(load[7] >> 28) == Cond::AL && branchField(load[7]) == -9);
  EXPECT_EQ(count(code, [](uint32_t w) { return isCall(w, Cond::NE); }), 0);
  EXPECT_EQ(world.compiler().stats().polls, 1u);
}

TEST_F(Shapes, LoopsOfAFewTurnsDoNotPoll) {
  // fewTurns: of its loops of 32, 32 (by twos) and 33 turns only the last polls.
  std::vector<uint32_t> code = words("snippets.Snippets", "fewTurns");
  EXPECT_EQ(count(code, [](uint32_t w) { return w == loadWord(lr, Address::imm(sl, kernel::kPollFlagOffset)); }), 1);
  EXPECT_EQ(world.compiler().stats().polls, 1u);
  EXPECT_EQ(world.compiler().stats().unpolledBackEdges, 2u);
}

TEST_F(Shapes, EveryWayThatCanRunWithoutBoundPolls) {
  // Where each form gives way: a back edge that can run without bound polls (a step that
  // some turns skip bounds nothing), a method that makes calls polls at its entry (folded
  // into its stack check, which compares with the entry limit), so recursion and a short loop
  // whose body calls poll on every turn; a loop of a few turns on every way round, a leaf and
  // a method whose invokes all compile in place without a call need not.
  struct Form {
    const char* name;
    int backEdgePolls;
    bool entryPoll;
  };
  const Form forms[] = {
      {"conditionalStep", 1, false}, {"continuePastStep", 1, false}, {"switchPastStep", 1, false},
      {"everyTurn", 0, false},       {"callsInShortLoop", 0, true},  {"search", 0, true},
      {"fibonacci", 0, true},        {"relay", 0, true},             {"leaf", 0, false},
      {"readsInPlace", 0, false},    {"readsAndCalls", 0, true},
  };
  const uint32_t flagLoad = loadWord(lr, Address::imm(sl, kernel::kPollFlagOffset));
  const uint32_t entryLoad = loadWord(ip, Address::imm(sl, kernel::kPollEntryLimitOffset));
  for (const Form& form : forms) {
    std::vector<uint32_t> code = words("snippets.Yielding", form.name);
    EXPECT_EQ(count(code, [&](uint32_t w) { return w == flagLoad; }), form.backEdgePolls) << form.name;
    EXPECT_EQ(count(code, [&](uint32_t w) { return w == entryLoad; }), form.entryPoll ? 1 : 0) << form.name;
    // A method that makes no call (its invokes all in place) checks no stack either.
    EXPECT_EQ(count(code, [&](uint32_t w) { return w == loadWord(ip, Address::imm(sl, kernel::kPollStackLimitOffset)); }),
              0) << form.name;
    auto at = std::find(code.begin(), code.end(), entryLoad);
    if (form.entryPoll && at + 2 < code.end()) {
      // CMP ip, sp; BLHI stackOverflow: the plain check, whose limit lies above every sp
      // while a switch is due.
      EXPECT_EQ(at[1], dataProcessing(DpOp::CMP, 0, ip, Operand2::reg(sp), true)) << form.name;
      EXPECT_TRUE(isCall(at[2], Cond::HI)) << form.name;
    }
  }
}

TEST_F(Shapes, LeavesThatCannotCallOrTrapHaveNoFrame) {
  auto pushes = [](const std::vector<uint32_t>& code) {
    return count(code, [](uint32_t w) { return (w & 0x0FFF0000) == 0x092D0000; });  // STMFD sp!
  };
  const uint32_t ret = dataProcessing(DpOp::MOV, pc, 0, Operand2::reg(lr));
  // this.x + this.y: two loads, the sum computed into r0, the return.
  std::vector<uint32_t> sum = words("snippets.Point", "sum");
  EXPECT_EQ(sum.size(), 4u);
  EXPECT_EQ(sum.back(), ret);
  EXPECT_EQ(pushes(sum), 0);
  // a + b: the arguments are read where they arrive.
  std::vector<uint32_t> add = words("snippets.Snippets", "add");
  EXPECT_EQ(add, (std::vector<uint32_t>{dataProcessing(DpOp::ADD, r0, r0, Operand2::reg(r1)), ret}));
  EXPECT_EQ(world.compiler().stats().frameless, 2u);
  // A field of an argument needs a null check, whose trap needs a frame: compiled again with
  // one.
  std::vector<uint32_t> field = words("snippets.Shapes", "twoFields");
  EXPECT_EQ(pushes(field), 1);
  EXPECT_EQ(checks(field, Cond::EQ), 1);
  EXPECT_EQ(world.compiler().stats().framelessRefused, 1u);
  // Four argument words leave only ip for the operand stack, too few for these.
  for (auto [cls, name] : {std::pair{"snippets.Shapes", "fourWords"}, std::pair{"snippets.Point", "bump"}}) {
    EXPECT_EQ(pushes(words(cls, name)), 1) << name;
  }
  EXPECT_EQ(world.compiler().stats().framelessRefused, 3u);
}

TEST_F(Shapes, ProloguesSaveOnlyTheRegistersUsed) {
  // n lives in r4 and is read from there after the recursive call: the homes of the three
  // stack entries (r5-r7) are never used, so none is saved.
  std::vector<uint32_t> code = words("snippets.Snippets", "factorial");
  const uint16_t saved = regBit(r4) | regBit(fp) | regBit(ip);
  EXPECT_EQ(count(code, [&](uint32_t w) { return w == push(saved | regBit(lr)); }), 1);
  EXPECT_EQ(count(code, [&](uint32_t w) { return w == pop(saved | regBit(pc)); }), 1);
  EXPECT_EQ(count(code, [](uint32_t w) { return w == dataProcessing(DpOp::ADD, fp, sp, Operand2::imm(16)); }), 1);
}

TEST_F(Shapes, SmallMethodsKeepStackHomesInRegistersWhereTheyFit) {
  auto pushesR0 = [](const std::vector<uint32_t>& code) {  // STMFD sp! with r0 as a frame word
    return count(code, [](uint32_t w) { return (w & 0x0FFF0000) == 0x092D0000 && (w & 1); });
  };
  auto movesSp = [](const std::vector<uint32_t>& code) {  // SUB sp, sp, #frame
    return count(code, [](uint32_t w) { return (w & 0x0FFFF000) == 0x024DD000; });
  };
  // Nine entries deep with four callee registers left for them, all held in scratch
  // registers: no frame word, and only the registers used are saved.
  std::vector<uint32_t> deep = words("snippets.Shapes", "deep");
  EXPECT_EQ(pushesR0(deep) + movesSp(deep), 0);
  EXPECT_EQ(count(deep, [](uint32_t w) { return (w & 0x0FFF0000) == 0x092D0000 && (w & regBit(r9)); }), 0);
  EXPECT_EQ(world.compiler().stats().stackInRegistersOnly, 1u);
  // Six computed values wait below the call's argument: the sixth needs its home in memory,
  // so the method is compiled again with the full frame, all six registers saved.
  std::vector<uint32_t> spilled = words("snippets.Shapes", "spilled");
  EXPECT_EQ(world.compiler().stats().stackInRegistersRefused, 1u);
  EXPECT_EQ(count(spilled, [](uint32_t w) {
              return (w & 0x0FFF0000) == 0x092D0000 && (w & regRange(r4, 9)) == regRange(r4, 9);
            }), 1);
  EXPECT_EQ(pushesR0(spilled) + movesSp(spilled), 1);
}

// The masks of the non-trap calls of a method, in order.
std::vector<uint32_t> callMasks(SnippetWorld& world, const std::string& cls, const std::string& name) {
  world.compiler().clearCallSiteRecords();
  world.compile(cls, name);
  std::vector<uint32_t> masks;
  for (const CallSiteRecord& r : world.compiler().callSiteRecords()) {
    if (!r.trap && r.kind == CallSiteKind::Body) masks.push_back(r.maskWords[0]);
  }
  return masks;
}

TEST_F(Shapes, MasksCoverReferenceLocalsAndStackHomes) {
  // p and a live in r4 and r5 across the call.
  EXPECT_EQ(callMasks(world, "snippets.Shapes", "keepsLocals"), std::vector<uint32_t>{0b11});
  // new Point and its copy wait in the homes of stack entries 0 and 1 (r4, r5) while add runs;
  // then the constructor call takes both: only entry 0 stays below its arguments.
  EXPECT_EQ(callMasks(world, "snippets.Shapes", "made"), (std::vector<uint32_t>{0, 0b11, 0b01}));
  // A synchronized method: r4 holds the lock at every call; the monitor exit reports only r5,
  // the returned reference. It invokes nothing, so it has no stack check.
  world.compiler().clearCallSiteRecords();
  world.compile("snippets.Shapes", "locked");
  std::vector<std::pair<CallSiteKind, uint32_t>> sites;
  for (const CallSiteRecord& r : world.compiler().callSiteRecords()) sites.emplace_back(r.kind, r.maskWords[0]);
  std::vector<std::pair<CallSiteKind, uint32_t>> expected = {
      {CallSiteKind::MonitorEnter, 0b11}, {CallSiteKind::MonitorExit, 0b10}};
  EXPECT_EQ(sites, expected);
}

TEST_F(Shapes, UnresolvableReferencesTrapWhereTheyAreUsed) {
  // Each use of the missing class compiles into a call of the link-error trap; the methods
  // themselves compile.
  world.missing = {"snippets.Gone"};
  for (const char* name : {"usesGone", "makesGone"}) {
    CompiledMethod m = world.compile("snippets.Shapes", name);
    EXPECT_FALSE(m.failure) << name;
    bool trapCall = false;
    for (const auto& [location, r] : world.sink().relocations()) {
      trapCall |= location >= m.entry && location < m.entry + m.codeBytes &&
                  r.target == Target::runtime(RuntimeEntry::LinkErrorTrap);
    }
    EXPECT_TRUE(trapCall) << name;
  }
  EXPECT_FALSE(world.compile("snippets.Shapes", "twoFields").failure);
}


// Opens the sink's next room at pageOffset within a page (in a new block when the rest of the
// current one is too short).
void startAt(BlockCodeSink& sink, uint32_t pageOffset) {
  for (;;) {
    const uint32_t at = sink.reserve(4, 4);
    const uint32_t gap = (pageOffset - at) % kPageSize;
    const uint32_t room = sink.reserve(gap + 4, gap + 4);
    if (room == at) {
      sink.commit(at + gap);
      return;
    }
    sink.commit(room);
  }
}

TEST(LoopPlacement, ShortLoopsRunInsideOnePage) {
  // qemu-arm chains translated blocks only within a page, so a loop across a page's end
  // leaves generated code every turn. Each loop form starts at every place up to a KB before
  // a page's end, in steps of 16 bytes: entered by a goto (squares, collatz, sieve's nested
  // pair) and entered by falling into its head (whileEqual's do-while, untilBreak's
  // while (true)), which then branches over the gap left before the head.
  for (const char* name : {"squares", "collatz", "sieve", "whileEqual", "untilBreak"}) {
    uint32_t moved = 0, branchesOverGaps = 0;
    for (uint32_t offset = kPageSize - 1024; offset < kPageSize; offset += 16) {
      SnippetWorld world(BREVANIC_SNIPPET_CLASSES, {"snippets.Snippets", "snippets.Point", "snippets.Yielding"});
      startAt(world.sink(), offset);
      CompiledMethod m = world.compile("snippets.Snippets", name);
      ASSERT_FALSE(m.failure) << m.failure->message;
      moved += world.compiler().stats().loopsMovedToPage;
      const auto& relocations = world.sink().relocations();
      for (uint32_t at = m.entry; at < m.entry + m.codeBytes; at += 4) {
        const uint32_t w = world.sink().readWord(at);
        if (relocations.count(at) || !isBranch(w) || (w >> 24 & 1)) continue;
        const uint32_t to = branchTarget(at, w);
        if (to <= at && to >= m.entry) {
          EXPECT_EQ(to / kPageSize, at / kPageSize) << name << " from page offset " << offset;
        } else if (to % kPageSize == 0 && to > at + 4 && world.sink().readWord(at + 4) == 0) {
          ++branchesOverGaps;
        }
      }
    }
    EXPECT_GT(moved, 0u) << name;
    const bool fallsIn = std::string_view(name) == "whileEqual" || std::string_view(name) == "untilBreak";
    EXPECT_EQ(branchesOverGaps > 0, fallsIn) << name;
  }
}

}  // namespace
}  // namespace brevanic::compiler::translate::testing
