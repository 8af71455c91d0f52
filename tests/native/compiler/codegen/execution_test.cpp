// Generated methods linked into executable memory and run (on ARM, under qemu-arm here):
// loops with reschedule polls, calls through far stubs, the frame's method word, monitors
// and both stack checks.
#if defined(__arm__)

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/codegen/code_address.h"
#include "layout/poll_block.h"

namespace brevanic::codegen {
namespace {

// What r10 points at while generated code runs: the reschedule flag and the stack limit.
kernel::PollBlock pollBlock;
std::atomic<uint32_t>& rescheduleFlag = pollBlock.rescheduleFlag;
int polls, overflows, largeOverflows, nullTraps;
uint32_t entered, exited, methodWord, lockSeen;

extern "C" {
void testReschedule() {
  ++polls;
  rescheduleFlag = 0;
}
void testStackOverflow() { ++overflows; }
void testTrapNullPointer() { ++nullTraps; }
uint32_t testLargeFrame(uint32_t newSp) {
  ++largeOverflows;
  return newSp;
}
void testMonitorEnter(uint32_t object) { entered = object; }
void testMonitorExit(uint32_t object) { exited = object; }
int twice(int x) { return 2 * x; }
int twiceSecond(uint32_t, int x) { return 2 * x; }
}

uint32_t addressOf(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

std::optional<uint32_t> runtimeForTests(const Target& target) {
  if (target.kind != TargetKind::RuntimeEntry) return std::nullopt;
  switch (RuntimeEntry(target.id)) {
    case RuntimeEntry::Reschedule: return addressOf(reinterpret_cast<void*>(testReschedule));
    case RuntimeEntry::StackOverflow: return addressOf(reinterpret_cast<void*>(testStackOverflow));
    case RuntimeEntry::TrapNullPointer: return addressOf(reinterpret_cast<void*>(testTrapNullPointer));
    case RuntimeEntry::StackOverflowLargeFrame: return addressOf(reinterpret_cast<void*>(testLargeFrame));
    case RuntimeEntry::MonitorEnter:
    case RuntimeEntry::MethodMonitorEnter: return addressOf(reinterpret_cast<void*>(testMonitorEnter));
    case RuntimeEntry::MonitorExit: return addressOf(reinterpret_cast<void*>(testMonitorExit));
    default: return std::nullopt;
  }
}

// A static method returning an int, with argWords arguments among maxLocals locals.
MethodShape intMethod(uint16_t argWords, uint16_t maxLocals, bool makesCalls) {
  MethodShape shape;
  shape.argWords = argWords;
  shape.maxLocals = maxLocals;
  shape.makesCalls = makesCalls;
  shape.result = ResultKind::Word;
  return shape;
}

// Executable memory far (more than 32 MB) from the program's own code, so every call into
// the runtime goes through a far stub.
class Executable : public ::testing::Test {
 protected:
  static constexpr size_t kSize = 16 * kBlockSize;

  void SetUp() override {
    void* p = mmap(reinterpret_cast<void*>(0x20000000), kSize, PROT_READ | PROT_WRITE | PROT_EXEC,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(p, MAP_FAILED);
    memory_ = static_cast<uint8_t*>(p);
    base_ = addressOf(p);
    uint32_t text = addressOf(reinterpret_cast<void*>(twice));
    ASSERT_GT(std::llabs(int64_t(base_) - int64_t(text)), 0x2000000) << "memory landed near the program";
    sink_.emplace(runtimeForTests, 16, base_);
    gen_.emplace(*sink_);
    polls = overflows = largeOverflows = nullTraps = 0;
    entered = exited = methodWord = 0;
    rescheduleFlag = 0;
  }
  void TearDown() override { munmap(memory_, kSize); }

  // Links everything generated so far and calls method(a, b, c) with the stack limit given,
  // through an entry stub that points sl at the poll block and ends the frame chain.
  int run(uint32_t method, int a = 0, int b = 0, int c = 0, uint32_t stackLimit = 0) {
    uint32_t stub = sink_->reserve(32, 32);
    const uint16_t saved = regRange(r4, 12) | regBit(lr);
    sink_->writeWord(stub, push(saved));
    sink_->writeWord(stub + 4, dataProcessing(DpOp::MOV, sl, 0, Operand2::reg(r3)));
    sink_->writeWord(stub + 8, dataProcessing(DpOp::MOV, fp, 0, Operand2::imm(0)));
    sink_->writeBranch(stub + 12, branchCode(Cond::AL, true), Target::code(method));
    sink_->writeWord(stub + 16, pop(regRange(r4, 12) | regBit(pc)));
    sink_->commit(stub + 20);
    sink_->link(memory_, base_);
    __builtin___clear_cache(reinterpret_cast<char*>(memory_), reinterpret_cast<char*>(memory_ + kSize));
    auto entry = reinterpret_cast<int (*)(int, int, int, uint32_t)>(memory_ + (stub - kCodeBase));
    pollBlock.stackLimit = stackLimit;
    return entry(a, b, c, addressOf(&pollBlock));
  }

  uint8_t* memory_ = nullptr;
  uint32_t base_ = 0;
  std::optional<BlockCodeSink> sink_;
  std::optional<ArmCodeGenerator> gen_;
};

TEST_F(Executable, LoopWithReschedulePollSumsAndYieldsOnce) {
  MethodShape shape = intMethod(1, 3, true);
  shape.maxStack = 2;
  ArmCodeGenerator& g = *gen_;
  uint32_t entry = g.beginMethod(shape, nullptr).entry;
  Reg n = g.frame().local(0).reg, i = g.frame().local(1).reg, s = g.frame().local(2).reg;
  g.loadConstant(i, 1);
  g.loadConstant(s, 0);
  Label loop, done;
  g.bind(loop);
  g.dp(DpOp::CMP, 0, i, Operand2::reg(n), true);
  g.branch(Cond::GT, done);
  g.dp(DpOp::ADD, s, s, Operand2::reg(i));
  g.addConstant(i, i, 1, ip);
  g.reschedulePoll(0);
  g.branch(Cond::AL, loop);
  g.bind(done);
  g.mov(r0, s);
  g.endMethod(false);

  rescheduleFlag = 1;
  EXPECT_EQ(run(entry, 100), 5050);
  EXPECT_EQ(polls, 1);
  EXPECT_EQ(rescheduleFlag, 0u);
}

TEST_F(Executable, LongMethodRunsAcrossRoomsPoolsAndBlocks) {
  MethodShape shape = intMethod(0, 2, false);
  shape.codeSizeEstimate = 300;
  ArmCodeGenerator& g = *gen_;
  uint32_t entry = g.beginMethod(shape, nullptr).entry;
  Reg sum = g.frame().local(0).reg, rounds = g.frame().local(1).reg;
  g.loadConstant(sum, 0);
  g.loadConstant(rounds, 3);
  Label top;
  g.bind(top);
  uint32_t expected = 0;
  for (uint32_t i = 1; i <= 4000; ++i) {
    uint32_t value = 0x12345678u * i;
    g.loadConstant(r1, value);
    g.dp(DpOp::ADD, sum, sum, Operand2::reg(r1));
    expected += value;
  }
  g.dp(DpOp::SUB, rounds, rounds, Operand2::imm(1), true);
  g.branch(Cond::NE, top);  // a backward branch across blocks
  g.mov(r0, sum);
  g.endMethod(false);
  EXPECT_GT(g.codeRanges().size(), 20u);
  EXPECT_GT(sink_->blockCount(), 3u);
  EXPECT_EQ(uint32_t(run(entry)), 3 * expected);
}

TEST_F(Executable, CallThroughAFarStubPassesArgumentsAndResult) {
  ArmCodeGenerator& g = *gen_;
  uint32_t entry = g.beginMethod(intMethod(2, 2, true), nullptr).entry;
  Reg x = g.frame().local(0).reg, y = g.frame().local(1).reg;
  g.mov(r0, x);
  uint32_t callSite = g.position();
  g.call(Target::absolute(addressOf(reinterpret_cast<void*>(twice))), 0);
  g.dp(DpOp::ADD, r0, r0, Operand2::reg(y));
  uint32_t end = g.endMethod(false);
  EXPECT_EQ(branchTarget(callSite, sink_->readWord(callSite)), end - 8) << "the call goes to the stub";
  EXPECT_EQ(run(entry, 20, 1), 41);
  EXPECT_EQ(run(entry, -7, 3), -11);
}

TEST_F(Executable, FrameHoldsMethodWordCallerFpAndHomes) {
  ArmCodeGenerator& g = *gen_;
  uint32_t entry = g.beginMethod(intMethod(0, 8, false), nullptr).entry;  // frame words too
  // r0 := ([fp - 8] - fp) + [fp - 12]: the caller's sp is fp, the caller's fp is 0.
  g.emit(loadWord(r0, Address::imm(fp, -8)));
  g.dp(DpOp::SUB, r0, r0, Operand2::reg(fp));
  g.emit(loadWord(r1, Address::imm(fp, -12)));
  g.dp(DpOp::ADD, r0, r0, Operand2::reg(r1));
  // A frame word survives as a home: store and reload through sp.
  Home home = g.frame().local(7);
  ASSERT_FALSE(home.inRegister);
  g.loadConstant(r2, 77);
  g.emit(storeWord(r2, Address::imm(sp, int32_t(home.spOffset))));
  int32_t fpOffset = int32_t(home.spOffset) - int32_t(g.frame().pushedBytes + g.frame().frameBytes());
  g.emit(loadWord(r3, Address::imm(fp, fpOffset)));
  g.dp(DpOp::ADD, r0, r0, Operand2::reg(r3));
  g.endMethod(false);
  EXPECT_EQ(run(entry), 77);
}

TEST_F(Executable, SynchronizedStaticMethodLocksItsClassAndReturnsFromR5) {
  // The class's lock word: held by another thread (the entries are called), then free (taken
  // and released in place by the running thread of the poll block, no entry called).
  static uint32_t classRecord[4];
  pollBlock.thread = 0x7000;
  for (uint32_t lock : {0x9000u, 0u}) {
    SCOPED_TRACE(lock);
    entered = exited = methodWord = 0;
    classRecord[2] = lock;
    MethodShape shape = intMethod(0, 0, true);
    shape.isSynchronized = true;
    shape.classRecord = Target::absolute(addressOf(classRecord));
    ArmCodeGenerator& g = *gen_;
    uint32_t entry = g.beginMethod(shape, nullptr).entry;
    g.emit(loadWord(r1, Address::imm(fp, -8)));
    g.loadConstant(r2, addressOf(&methodWord));
    g.emit(storeWord(r1, Address::imm(r2)));
    g.emit(loadWord(r1, Address::imm(r4, 8)));  // the lock word in the body
    g.loadConstant(r2, addressOf(&lockSeen));
    g.emit(storeWord(r1, Address::imm(r2)));
    g.loadConstant(r5, 42);
    g.endMethod(false);
    EXPECT_EQ(run(entry), 42);
    EXPECT_EQ(entered, lock != 0 ? addressOf(classRecord) : 0u);
    EXPECT_EQ(exited, lock != 0 ? addressOf(classRecord) : 0u);
    EXPECT_EQ(methodWord, 2u);
    EXPECT_EQ(lockSeen, lock != 0 ? lock : 0x7000u);
    EXPECT_EQ(classRecord[2], lock);
  }
}

TEST_F(Executable, CallsToALaterMethodAreRelinkedOnceItIsCompiled) {
  ArmCodeGenerator& g = *gen_;
  uint32_t calleeWord = 0;  // the callee's code word: not compiled yet
  uint32_t entry = g.beginMethod(intMethod(1, 1, true), nullptr).entry;
  Reg x = g.frame().local(0).reg;
  g.mov(r0, x);
  g.callChained(calleeWord, 0);                // r0 = 3x
  g.dp(DpOp::ADD, r0, r0, Operand2::reg(x));   // 4x
  g.callChained(calleeWord, 0);                // 12x
  g.endMethod(false);
  ASSERT_EQ(calleeWord % 2, 1u);

  uint32_t calleeEntry = g.beginMethod(intMethod(1, 1, false), nullptr).entry;
  g.dp(DpOp::ADD, r0, r0, Operand2::reg(r0, Shift::LSL, 1));
  g.endMethod(false);
  g.relink(calleeWord, calleeEntry);
  EXPECT_EQ(run(entry, 5), 60);
}

TEST_F(Executable, VirtualCallDispatchesThroughTheReceiversTable) {
  static uint32_t table[8];
  static uint32_t receiver[1];
  ArmCodeGenerator& g = *gen_;
  uint32_t entry = g.beginMethod(intMethod(2, 2, true), nullptr).entry;
  g.nullCheck(r0, 0);
  g.loadConstant(r1, addressOf(receiver));
  g.emit(loadWord(r1, Address::imm(r1)));  // r1 := the table (stands for the object header)
  g.emit(storeWord(r1, Address::imm(sp, -4, Index::PreWriteback)));
  g.mov(r0, sp);                            // a receiver whose word 0 is the table
  g.mov(r1, g.frame().local(1).reg);
  g.virtualCall(2, 0);
  g.emit(loadWord(r1, Address::imm(sp, 4, Index::PostIndex)));
  g.endMethod(false);
  receiver[0] = addressOf(table);
  table[2 + 2] = addressOf(reinterpret_cast<void*>(twiceSecond));
  EXPECT_EQ(run(entry, 1, 21), 42);
  EXPECT_EQ(nullTraps, 0);
  EXPECT_EQ(run(entry, 0, 4), 8);
  EXPECT_EQ(nullTraps, 1) << "the stand-in trap returns, so the call still happens";
}

TEST_F(Executable, StackChecksCallTheRuntimeOnlyBelowTheLimit) {
  MethodShape small = intMethod(0, 10, true);  // 4 frame words: the small-frame check
  MethodShape large = intMethod(0, 60, true);  // the large-frame check
  ArmCodeGenerator& g = *gen_;
  uint32_t entries[2];
  for (int k = 0; k < 2; ++k) {
    entries[k] = g.beginMethod(k == 0 ? small : large, nullptr).entry;
    g.loadConstant(r0, 7);
    g.endMethod(false);
  }
  EXPECT_EQ(run(entries[0]), 7);
  EXPECT_EQ(run(entries[1]), 7);
  EXPECT_EQ(overflows + largeOverflows, 0);
  EXPECT_EQ(run(entries[0], 0, 0, 0, 0xFFFFFFF0), 7);
  EXPECT_EQ(run(entries[1], 0, 0, 0, 0xFFFFFFF0), 7);
  EXPECT_EQ(overflows, 1);
  EXPECT_EQ(largeOverflows, 1);
}

}  // namespace
}  // namespace brevanic::codegen

#endif
