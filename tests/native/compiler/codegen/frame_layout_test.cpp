// Register assignment, frame layout, prologues and epilogues.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/codegen/frame_layout.h"
#include "layout/poll_block.h"

namespace brevanic::codegen {
namespace {

using O = Operand2;

// The stack check reads the limit from the poll block r10 points at.
const uint32_t limitLoad = loadWord(ip, Address::imm(sl, kernel::kPollStackLimitOffset));

uint32_t movReg(Reg rd, Reg rm) { return dataProcessing(DpOp::MOV, rd, 0, O::reg(rm)); }
uint32_t addImm(Reg rd, Reg rn, uint32_t value) { return dataProcessing(DpOp::ADD, rd, rn, O::imm(value)); }

// Word and Literal steps are checked against the emitted instruction, Call and Jump steps against
// the relocation recorded at that address.
struct Step {
  enum Kind { Word, Call, Jump, Literal } kind;
  uint32_t word = 0;
  RuntimeEntry entry = RuntimeEntry::Count;
  Cond cond = Cond::AL;
};
Step word(uint32_t w) { return {Step::Word, w}; }
Step call(RuntimeEntry entry, Cond cond = Cond::AL) { return {Step::Call, 0, entry, cond}; }
Step jump(RuntimeEntry entry) { return {Step::Jump, 0, entry, Cond::AL}; }
Step literal(Reg rd) { return {Step::Literal, literalLoad(rd)}; }

// Checks consecutive instructions from at, four bytes per step. A missing relocation leaves this
// helper through ASSERT_NE, so the later steps go unchecked while the calling test carries on.
void expectCode(const BlockCodeSink& sink, uint32_t at, const std::vector<Step>& steps) {
  for (size_t i = 0; i < steps.size(); ++i, at += 4) {
    const Step& s = steps[i];
    uint32_t w = sink.readWord(at);
    switch (s.kind) {
      case Step::Word: EXPECT_EQ(w, s.word) << "step " << i << std::hex << " got " << w; break;
      // The low 12 bits hold the distance to the literal, which depends on where the pool lands,
      // so they are masked off here.
      case Step::Literal: EXPECT_EQ(w & 0xFFFFF000, s.word) << "step " << i; break;
      case Step::Call:
      case Step::Jump: {
        auto found = sink.relocations().find(at);
        ASSERT_NE(found, sink.relocations().end()) << "step " << i;
        EXPECT_EQ(found->second.target, Target::runtime(s.entry)) << "step " << i;
        // The branch code carries the condition and whether the branch is a call, so a call
        // emitted as a plain jump fails here even with the right target.
        EXPECT_EQ(found->second.branchCode, branchCode(s.cond, s.kind == Step::Call)) << "step " << i;
      }
    }
  }
}

struct Recorder : CallSiteRecorder {
  std::vector<std::pair<int, CallSiteKind>> sites;
  void recordCallSite(uint32_t, int depth, CallSiteKind kind) override { sites.emplace_back(depth, kind); }
};

// Generates a method with an empty body, so the position right after beginMethod is where the
// epilogue starts. sink must stay declared before gen, because members are initialised in
// declaration order and gen is bound to sink.
struct Compiled {
  BlockCodeSink sink;
  ArmCodeGenerator gen{sink};
  Recorder recorder;
  MethodCode code;
  uint32_t epilogue = 0;
  uint32_t end = 0;

  explicit Compiled(const MethodShape& shape) {
    code = gen.beginMethod(shape, &recorder);
    epilogue = gen.position();
    end = gen.endMethod(false);
  }
};

// The lists differ only in lr against pc: the pushed return address is popped straight into pc,
// which returns from the method.
const uint16_t kFrameRegs = regBit(fp) | regBit(ip) | regBit(lr);
const uint16_t kReturnRegs = regBit(fp) | regBit(ip) | regBit(pc);

// Two stack entries take r4 and r5, so five registers are pushed: 5 * 4 = 20 bytes, and fp = sp +
// 20 is the caller's sp again.
TEST(Prologue, LeafMethodKeepsTheCallersSpAsMethodWordWithoutPushingSp) {
  MethodShape shape;
  shape.maxStack = 2;
  Compiled m(shape);
  const FrameLayout& f = m.gen.frame();
  EXPECT_EQ(f.stackInRegisters, 2);
  EXPECT_EQ(f.savedRegisters, 2);
  expectCode(m.sink, m.code.entry, {word(movReg(ip, sp)), word(push(regRange(r4, 5) | kFrameRegs)),
                                    word(addImm(fp, sp, 20))});
  expectCode(m.sink, m.epilogue, {word(pop(regRange(r4, 5) | kReturnRegs))});
  EXPECT_TRUE(m.recorder.sites.empty());
}

// The lock takes r4, this and the argument r5 and r6, the extra local r7 and the stack entry r8.
// With fp, ip and lr that is eight words, so fp = sp + 32.
TEST(Prologue, SynchronizedMethodLocksThisAndParksItsResultInR5) {
  MethodShape shape;
  shape.isStatic = false;
  shape.isSynchronized = true;
  shape.makesCalls = true;
  shape.result = ResultKind::Reference;
  shape.argWords = 2;
  shape.maxLocals = 3;
  shape.maxStack = 1;
  Compiled m(shape);
  const FrameLayout& f = m.gen.frame();
  EXPECT_EQ(f.local(0).reg, r5);  // this
  EXPECT_EQ(f.local(1).reg, r6);
  EXPECT_EQ(f.local(2).reg, r7);
  EXPECT_EQ(f.stackEntry(0).reg, r8);
  // The incoming r0 is copied to r5 as local 0 and to r4 as the lock before any runtime call. If
  // the lock's word at offset 8 is zero, EQ stores the thread there; otherwise NE passes the
  // object in r0 to MethodMonitorEnter.
  expectCode(m.sink, m.code.entry,
             {word(dataProcessing(DpOp::MOV, ip, 0, O::imm(2))), word(push(regRange(r4, 8) | kFrameRegs)),
              word(movReg(r5, r0)), word(movReg(r6, r1)), word(movReg(r4, r0)), word(addImm(fp, sp, 32)),
              word(limitLoad), word(dataProcessing(DpOp::CMP, 0, ip, O::reg(sp))), call(RuntimeEntry::StackOverflow, Cond::HI),
              word(loadWord(r1, Address::imm(r4, 8))), word(loadWord(r2, Address::imm(sl, kernel::kPollThreadOffset))),
              word(dataProcessing(DpOp::CMP, 0, r1, O::imm(0))), word(storeWord(r2, Address::imm(r4, 8), Cond::EQ)),
              word(dataProcessing(DpOp::MOV, r0, 0, O::reg(r4), false, Cond::NE)), call(RuntimeEntry::MethodMonitorEnter, Cond::NE)});
  // No instruction moves the result into r5 here, so the body has to leave it there. Unlocking
  // uses r0, r2 and r3, which is why r0 is filled from r5 only afterwards.
  expectCode(m.sink, m.epilogue,
             {word(loadWord(r2, Address::imm(r4, 8))), word(loadWord(r3, Address::imm(sl, kernel::kPollThreadOffset))),
              word(dataProcessing(DpOp::CMP, 0, r2, O::reg(r3))), word(dataProcessing(DpOp::MOV, r2, 0, O::imm(0), false, Cond::EQ)),
              word(storeWord(r2, Address::imm(r4, 8), Cond::EQ)), word(dataProcessing(DpOp::MOV, r0, 0, O::reg(r4), false, Cond::NE)),
              call(RuntimeEntry::MonitorExit, Cond::NE), word(movReg(r0, r5)), word(pop(regRange(r4, 8) | kReturnRegs))});
  using K = CallSiteKind;
  EXPECT_EQ(m.recorder.sites, (std::vector<std::pair<int, K>>{{0, K::StackCheck}, {0, K::MonitorEnter}, {-2, K::MonitorExit}}));
}

// Seven locals leave one word for memory after r4 to r9. Adding r0 to the push reserves it without
// a subtraction: ten registers make 40 bytes, and the lowest-numbered register lands at the lowest
// address, so local 6 is at sp + 0.
TEST(Prologue, SingleFrameWordIsPushedAsR0AndPoppedIntoR3) {
  MethodShape shape;
  shape.makesCalls = true;
  shape.maxLocals = 7;
  Compiled m(shape);
  EXPECT_TRUE(m.gen.frame().frameWordByPush);
  EXPECT_EQ(m.gen.frame().local(6).spOffset, 0u);
  expectCode(m.sink, m.code.entry,
             {word(movReg(ip, sp)), word(push(regBit(r0) | regRange(r4, 9) | kFrameRegs)), word(addImm(fp, sp, 40)),
              word(limitLoad), word(dataProcessing(DpOp::CMP, 0, ip, O::reg(sp))), call(RuntimeEntry::StackOverflow, Cond::HI)});
  // The word goes into r3 because popping it into r0 would overwrite a method's result.
  expectCode(m.sink, m.epilogue, {word(pop(regBit(r3) | regRange(r4, 9) | kReturnRegs))});
}

TEST(Prologue, LargeFramesAreCheckedBeforeTheyAreAllocated) {
  MethodShape shape;
  shape.maxLocals = 40;  // 34 words in memory: 136 bytes
  Compiled m(shape);
  // Local 39 is word 33 of the memory locals, counted from zero: 33 * 4 = 132.
  EXPECT_EQ(m.gen.frame().local(39).spOffset, 132u);
  // The new sp is computed in r0 and compared with the limit first; sp itself moves only after the
  // check.
  expectCode(m.sink, m.code.entry,
             {word(movReg(ip, sp)), word(push(regRange(r4, 9) | kFrameRegs)), word(addImm(fp, sp, 36)),
              word(dataProcessing(DpOp::SUB, r0, sp, O::imm(136))), word(limitLoad), word(dataProcessing(DpOp::CMP, 0, ip, O::reg(r0))),
              call(RuntimeEntry::StackOverflowLargeFrame, Cond::HI), word(movReg(sp, r0))});
  expectCode(m.sink, m.epilogue, {word(addImm(sp, sp, 136)), word(pop(regRange(r4, 9) | kReturnRegs))});
  EXPECT_EQ(m.recorder.sites.at(0).second, CallSiteKind::LargeFrameStackCheck);
}

TEST(Prologue, FrameTagLiteralAndArgumentsFromTheCallersStack) {
  MethodShape shape;
  shape.hasExceptionTable = true;
  shape.argWords = 6;
  shape.maxLocals = 6;
  Compiled m(shape);
  EXPECT_EQ(m.gen.frame().argsInRegisters, 6);
  // The nine pushed registers put 36 bytes between sp and the caller's area, so the fifth and
  // sixth argument words are read at sp + 36 and sp + 40.
  expectCode(m.sink, m.code.entry,
             {literal(ip), word(push(regRange(r4, 9) | kFrameRegs)), word(movReg(r4, r0)), word(movReg(r5, r1)),
              word(movReg(r6, r2)), word(movReg(r7, r3)), word(loadWord(r8, Address::imm(sp, 36))),
              word(loadWord(r9, Address::imm(sp, 40))), word(addImm(fp, sp, 36))});
  uint32_t tag = m.gen.frameTagLocation();
  ASSERT_NE(tag, 0u);
  // On ARM, pc reads as the address of the instruction plus 8, so the tag lies at entry + 8 plus
  // the load's 12-bit offset.
  EXPECT_EQ(m.code.entry + 8 + (m.sink.readWord(m.code.entry) & 0xFFF), tag);
}

// The six locals after the arguments claim r4 to r9, so the three arguments live in memory.
// Pushing r0 to r2 puts them at sp + 0, 4 and 8, and twelve registers in all give fp = sp + 48.
TEST(Prologue, ArgumentRegistersWithoutCalleeRegistersArePushedBelowR4) {
  MethodShape shape;
  shape.argWords = 3;
  shape.maxLocals = 9;
  Compiled m(shape);
  const FrameLayout& f = m.gen.frame();
  EXPECT_EQ(f.pushedArguments, regRange(r0, 2));
  EXPECT_FALSE(f.local(0).inRegister);
  EXPECT_EQ(f.local(2).spOffset, 8u);
  EXPECT_EQ(f.local(3).reg, r4);
  expectCode(m.sink, m.code.entry,
             {word(movReg(ip, sp)), word(push(regRange(r0, 2) | regRange(r4, 9) | kFrameRegs)), word(addImm(fp, sp, 48))});
  // The pushed arguments are skipped by adding 3 * 4 = 12 to sp instead of being popped, which
  // leaves r0 alone.
  expectCode(m.sink, m.epilogue, {word(addImm(sp, sp, 12)), word(pop(regRange(r4, 9) | kReturnRegs))});
}

TEST(Prologue, StaticInitialiserEntryIsAGuardBeforeTheBody) {
  MethodShape shape;
  shape.isStaticInitializer = true;
  shape.classRecord = Target::symbol(5);
  Compiled m(shape);
  expectCode(m.sink, m.code.entry, {literal(r0), jump(RuntimeEntry::EnsureInitialized), word(movReg(ip, sp))});
  EXPECT_EQ(m.code.body, m.code.entry + 8);
  uint32_t literalAt = m.code.entry + 8 + (m.sink.readWord(m.code.entry) & 0xFFF);
  EXPECT_EQ(m.sink.relocations().at(literalAt).target, Target::symbol(5));
}

// Reschedule may be called with the result still pending, so it moves from r0 to r4 and back. The
// shape has no locals, stack entries or lock, so the one saved register is there for the result.
TEST(Epilogue, ExitPollKeepsAReferenceResultInR4) {
  MethodShape shape;
  shape.makesCalls = true;
  shape.result = ResultKind::Reference;
  BlockCodeSink sink;
  ArmCodeGenerator gen(sink);
  Recorder recorder;
  gen.beginMethod(shape, &recorder);
  EXPECT_EQ(gen.frame().savedRegisters, 1);
  uint32_t epilogue = gen.position();
  gen.endMethod(true);
  expectCode(sink, epilogue,
             {word(movReg(r4, r0)), word(loadWord(lr, Address::imm(sl, kernel::kPollFlagOffset))),
              word(dataProcessing(DpOp::CMP, 0, lr, O::imm(0))), call(RuntimeEntry::Reschedule, Cond::NE),
              word(movReg(r0, r4)), word(pop(regRange(r4, 4) | kReturnRegs))});
  EXPECT_EQ(recorder.sites.back(), std::make_pair(-1, CallSiteKind::ExitPoll));
}

TEST(FrameLayout, ClaimOrderHandsOutTheSixCalleeRegisters) {
  struct Case {
    bool sync;
    uint16_t argWords, maxLocals, maxStack;
    ResultKind result;
    uint8_t lock, args, locals, stack, saved;
    uint32_t frameWords;
  };
  // In the third row the three locals beyond the argument take three registers, the argument one,
  // and two remain for three stack entries, which leaves one frame word. In the fifth row the lock
  // and the argument need two registers, and the parked result adds none.
  const Case table[] = {
      {false, 0, 0, 0, ResultKind::None, 0, 0, 0, 0, 0, 0},
      {false, 2, 2, 2, ResultKind::Word, 0, 2, 0, 2, 4, 0},
      {false, 1, 4, 3, ResultKind::Word, 0, 1, 3, 2, 6, 1},       // one stack entry in memory
      {true, 0, 0, 0, ResultKind::Long, 1, 0, 0, 0, 3, 0},        // r5:r6 hold the result
      {true, 1, 1, 0, ResultKind::Word, 1, 1, 0, 0, 2, 0},
      {false, 5, 5, 1, ResultKind::None, 0, 5, 0, 1, 6, 0},       // fifth word from the caller's stack
      {false, 8, 8, 0, ResultKind::None, 0, 6, 0, 0, 6, 0},       // two words stay on the caller's stack
  };
  for (const Case& c : table) {
    MethodShape shape;
    shape.isSynchronized = c.sync;
    shape.argWords = c.argWords;
    shape.maxLocals = c.maxLocals;
    shape.maxStack = c.maxStack;
    shape.result = c.result;
    FrameLayout f = FrameLayout::compute(shape);
    SCOPED_TRACE(::testing::Message() << c.argWords << "/" << c.maxLocals << "/" << c.maxStack);
    EXPECT_EQ(f.lockRegisters, c.lock);
    EXPECT_EQ(f.argsInRegisters, c.args);
    EXPECT_EQ(f.localsInRegisters, c.locals);
    EXPECT_EQ(f.stackInRegisters, c.stack);
    EXPECT_EQ(f.savedRegisters, c.saved);
    EXPECT_EQ(f.frameWords, c.frameWords);
    EXPECT_FALSE(f.pushList() & regBit(sp));
  }
  MethodShape shape;
  shape.argWords = 8;
  shape.maxLocals = 8;
  FrameLayout f = FrameLayout::compute(shape);
  // Argument words 0 to 3 arrive in registers, so word 4 is at fp + 0 and word 6 at fp + 8. With
  // no frame words, fp is sp + pushedBytes.
  EXPECT_EQ(f.local(6).spOffset, f.pushedBytes + 8);  // fp + 8: the caller's stack
}

}  // namespace
}  // namespace brevanic::codegen
