// Constants, literal pools, rooms, branches, far stubs and forward-call chains of the
// generator, written into a block sink and read back.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/codegen/code_address.h"
#include "compiler/codegen/compile_errors.h"
#include "layout/poll_block.h"
#include "mini_arm.h"

namespace brevanic::codegen {
namespace {

using testing::MiniArm;

// Moves r0 to itself, so it can pad code to a wanted length without disturbing registers or flags.
const uint32_t kNop = dataProcessing(DpOp::MOV, r0, 0, Operand2::reg(r0));

// A generator inside a plain leaf method, ready for the code under test.
struct Harness {
  // The sink is declared before the generator because the generator is built with a reference to
  // it.
  BlockCodeSink sink;
  ArmCodeGenerator gen{sink};
  // Position just after the method's prologue, where the first instruction of the code under test
  // goes.
  uint32_t start = 0;

  // The estimate steers how large the rooms are. A base tells the generator where the code will
  // run, which it needs to judge whether a target is within branch reach.
  explicit Harness(uint32_t estimate = 4096, BlockCodeSink::Resolver resolver = {},
                   std::optional<uint32_t> base = std::nullopt)
      : sink(std::move(resolver), 512, base) {
    MethodShape shape;
    shape.codeSizeEstimate = estimate;
    gen.beginMethod(shape, nullptr);
    start = gen.position();
  }
};

TEST(CodeGenerator, ConstantsTakeTheShortestSequence) {
  struct Case {
    uint32_t value;
    int instructions;  // 0: a literal load
  };
  // An ARM immediate is 8 bits rotated by an even amount. 0xFFFFFF00 is the complement of 0xFF and
  // takes one instruction; 0x000FFFEF is 0x100000 minus 0x11 and takes two. 0x12345678 fits no
  // such form and comes from a literal.
  const Case table[] = {
      {0xFF000000, 1}, {0xFFFFFF00, 1}, {0x00FF00FF, 2}, {0x0000FFFF, 2},
      {0x12345678, 0}, {0x000FFFFF - 0x10, 2}, {0xFFF0FF0F, 2},
  };
  for (const Case& c : table) {
    Harness h;
    h.gen.loadConstant(r2, c.value);
    uint32_t end = h.gen.position();
    uint32_t words = (end - h.start) / 4;
    if (c.instructions == 0) {
      ASSERT_EQ(words, 1u) << std::hex << c.value;
      // The low 12 bits hold the distance to the literal, which depends on where the pool lands,
      // so they are masked off.
      EXPECT_EQ(h.sink.readWord(h.start) & 0xFFFFF000, literalLoad(r2));
    } else {
      EXPECT_EQ(words, uint32_t(c.instructions)) << std::hex << c.value;
    }
    // The method must be ended before it is run, since a literal still pending is written out
    // then.
    h.gen.endMethod(false);
    MiniArm cpu;
    cpu.run(h.sink, h.start, end);
    EXPECT_EQ(cpu.r[2], c.value) << std::hex << c.value;
  }
}

// Sums wrap at 32 bits, which the test relies on: for 0x80000000, r3 becomes 0 and adding the
// negated value gives 0x80000000 again.
TEST(CodeGenerator, EveryConstantAndAddendComputesItsValue) {
  std::mt19937 random(7);
  std::vector<uint32_t> values = {0, 1, 0xFF, 0x100, 0x101, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF,
                                  0xFFFF, 0x10001, 0xFF00FF00, 0x0FF00000 + 0xF0, 0xFFFFF000 + 1};
  // The fixed seed makes a failure repeatable, and the random shift of 0 to 31 mixes small
  // constants with large ones.
  for (int i = 0; i < 300; ++i) values.push_back(random() >> (random() % 32));
  for (uint32_t value : values) {
    Harness h;
    h.gen.loadConstant(r1, value);
    h.gen.addConstant(r3, r1, int32_t(value), ip);  // r3 = 2 × value
    h.gen.addConstant(r4, r3, int32_t(0u - value), ip);  // r4 = value
    uint32_t end = h.gen.position();
    h.gen.endMethod(false);
    MiniArm cpu;
    cpu.run(h.sink, h.start, end);
    EXPECT_EQ(cpu.r[1], value) << std::hex << value;
    EXPECT_EQ(cpu.r[3], 2 * value) << std::hex << value;
    EXPECT_EQ(cpu.r[4], value) << std::hex << value;
  }
}

// The 1100 filler instructions take 4400 bytes, more than the pool reach, so the generator has to
// place the pool in the middle of straight-line code.
TEST(CodeGenerator, PendingLiteralsAreBranchedOverBeforeTheyLeaveReach) {
  Harness h(8000);
  h.gen.loadConstant(r0, 0x12345678);
  h.gen.loadConstant(r1, 0x12345678);  // shares the word
  h.gen.loadConstant(r2, 0x23456789);
  for (int i = 0; i < 1100; ++i) h.gen.emit(kNop);
  uint32_t end = h.gen.position();
  h.gen.endMethod(false);

  // The pool sits behind a branch within 4000 bytes of the first load, two words long.
  uint32_t at = h.start + 12;
  while (h.sink.readWord(at) == kNop) at += 4;
  uint32_t branch = h.sink.readWord(at);
  ASSERT_TRUE(isBranch(branch));
  EXPECT_LE(at - h.start, ArmCodeGenerator::kPoolReach);
  // The branch itself is 4 bytes and the two pool words 8, so execution resumes at 12. A third
  // word would show that the repeated constant was not shared.
  EXPECT_EQ(branchTarget(at, branch), at + 12);

  MiniArm cpu;
  cpu.run(h.sink, h.start, end);
  EXPECT_EQ(cpu.r[0], 0x12345678u);
  EXPECT_EQ(cpu.r[1], 0x12345678u);
  EXPECT_EQ(cpu.r[2], 0x23456789u);
  // Three loads, one branch and the filler: the count would differ if pool words were executed or
  // a second pool were jumped over.
  EXPECT_EQ(cpu.executed, 3 + 1 + 1100);
}

// After an unconditional transfer nothing falls through, so a pool can be placed there without a
// branch around it. The first try comes 1604 bytes after the load and writes nothing, the second
// at 2404 writes the one word.
TEST(CodeGenerator, PoolGoesEarlyAfterAnUnconditionalTransferOnlyWhenDue) {
  Harness h;
  h.gen.loadConstant(r0, 0x12345678);
  for (int i = 0; i < 400; ++i) h.gen.emit(kNop);
  uint32_t before = h.gen.position();
  h.gen.afterUnconditionalTransfer();
  EXPECT_EQ(h.gen.position(), before) << "not yet 2000 bytes back";
  for (int i = 0; i < 200; ++i) h.gen.emit(kNop);
  before = h.gen.position();
  h.gen.afterUnconditionalTransfer();
  EXPECT_EQ(h.gen.position(), before + 4);
  EXPECT_EQ(h.sink.readWord(before), 0x12345678u);
  // The program counter reads as the instruction's address plus 8 on ARM, so the stored offset is
  // 2404 - 8 = 2396.
  EXPECT_EQ(h.sink.readWord(h.start), literalLoad(r0) + (before - h.start - 8));
}

// Each round adds 1 to r5, so the final count shows that no instruction was lost or repeated where
// one room branches to the next. The constants go to r0 to r3 and leave the counter alone.
TEST(CodeGenerator, FullRoomsContinueInNewRoomsWithTheirLiterals) {
  Harness h(256);  // small rooms
  std::vector<uint32_t> values;
  Reg last = r0;
  for (uint32_t i = 0; i < 3000; ++i) {
    if (i % 7 == 0) {
      values.push_back(0x12345678 + i * 0x01010101);
      last = Reg(i % 4);
      h.gen.loadConstant(last, values.back());
    }
    h.gen.addConstant(r5, r5, 1, ip);
  }
  uint32_t end = h.gen.position();
  h.gen.endMethod(false);
  EXPECT_GT(h.gen.codeRanges().size(), 5u);
  EXPECT_GT(h.sink.blockCount(), 1u);

  MiniArm cpu;
  cpu.run(h.sink, h.start, end);
  EXPECT_EQ(cpu.r[5], 3000u);
  EXPECT_EQ(cpu.r[last], values.back());
  // Room changes between blocks are relocatable branches.
  bool crossBlockBranch = false;
  // The additions alone take 12000 bytes, more than a block, so at least one room change has to
  // cross blocks. Such a branch must stay in the relocations until link.
  for (const auto& [location, relocation] : h.sink.relocations()) {
    crossBlockBranch |= relocation.use == WordUse::Branch &&
                        relocation.target.kind == TargetKind::CodeAddress &&
                        blockOf(location) != blockOf(relocation.target.id);
  }
  EXPECT_TRUE(crossBlockBranch);
}

// Before it is bound, a label has no address, and the three sites wait on it; binding patches them
// all. The condition in the top four bits has to survive that patching.
TEST(CodeGenerator, LabelsSettleForwardChainsAndBackwardBranches) {
  Harness h;
  Label forward, backward;
  h.gen.bind(backward);
  uint32_t sites[3];
  for (uint32_t& site : sites) {
    site = h.gen.position();
    h.gen.branch(Cond::NE, forward);
    h.gen.emit(kNop);
  }
  uint32_t back = h.gen.position();
  h.gen.branch(Cond::AL, backward);
  h.gen.bind(forward);
  h.gen.endMethod(false);
  for (uint32_t site : sites) {
    uint32_t word = h.sink.readWord(site);
    EXPECT_EQ(word >> 28, uint32_t(Cond::NE));
    EXPECT_EQ(branchTarget(site, word), forward.address);
  }
  EXPECT_EQ(branchTarget(back, h.sink.readWord(back)), backward.address);
}

// A branch reaches about 32 MB either way. The near entry is 1 MB from the base and the far one 48
// MB, which puts one on each side of that limit.
constexpr uint32_t kBase = 0x01000000;
constexpr uint32_t kNearEntry = kBase + 0x100000;
constexpr uint32_t kFarEntry = kBase + 0x3000000;

// MonitorEnter is far and other runtime entries near; a target of another kind stays unresolved.
std::optional<uint32_t> testEntries(const Target& target) {
  if (target.kind != TargetKind::RuntimeEntry) return std::nullopt;
  return RuntimeEntry(target.id) == RuntimeEntry::MonitorEnter ? kFarEntry : kNearEntry;
}

TEST(CodeGenerator, OutOfReachTargetsGoThroughOneStubPerMethod) {
  Harness h(4096, testEntries, kBase);
  uint32_t farCalls[2], nearCall;
  farCalls[0] = h.gen.position();
  h.gen.callRuntime(RuntimeEntry::MonitorEnter, 0);
  nearCall = h.gen.position();
  h.gen.callRuntime(RuntimeEntry::MonitorExit, 0);
  farCalls[1] = h.gen.position();
  h.gen.callRuntime(RuntimeEntry::MonitorEnter, 0, Cond::EQ);
  uint32_t end = h.gen.endMethod(false);

  // A stub is two words, a load into the program counter and the address it loads, and here it is
  // the last thing in the method.
  uint32_t stub = end - 8;
  EXPECT_EQ(h.sink.readWord(stub), kFarStubLoad);
  for (uint32_t site : farCalls) EXPECT_EQ(branchTarget(site, h.sink.readWord(site)), stub);
  // The top byte 0x0B is condition EQ followed by the branch-with-link bits, so a conditional call
  // can use the stub as well.
  EXPECT_EQ(h.sink.readWord(farCalls[1]) >> 24, 0x0Bu);  // BLEQ kept its condition
  EXPECT_EQ(h.sink.relocations().at(nearCall).target, Target::runtime(RuntimeEntry::MonitorExit));

  std::vector<uint8_t> memory(kBlockSize * h.sink.blockCount());
  h.sink.link(memory.data(), kBase);
  // Turns a virtual code address into an offset in the linked buffer and reads the little-endian
  // word there.
  auto word = [&](uint32_t at) {
    uint32_t off = at - kCodeBase;
    return uint32_t(memory[off]) | memory[off + 1] << 8 | memory[off + 2] << 16 | uint32_t(memory[off + 3]) << 24;
  };
  EXPECT_EQ(word(stub + 4), kFarEntry);
  EXPECT_EQ(branchTarget(kBase + (nearCall - kCodeBase), word(nearCall)), kNearEntry);
}

// The call is made while the code word is 0, so the site joins a chain that starts in that word.
// Relinking later points the waiting site at the shared stub.
TEST(CodeGenerator, TrapEntriesAreSharedStubsThatRelinkWaitingCalls) {
  Harness h;
  uint32_t codeWord = 0;
  uint32_t site = h.gen.position();
  h.gen.callChained(codeWord, 0);
  h.gen.endMethod(false);
  uint32_t stub = h.gen.trapEntry(RuntimeEntry::NoClassDefTrap);
  // Asking again for the same trap returns the existing stub, while another trap gets its own.
  EXPECT_EQ(h.gen.trapEntry(RuntimeEntry::NoClassDefTrap), stub);
  EXPECT_NE(h.gen.trapEntry(RuntimeEntry::ErrorTrap), stub);
  EXPECT_EQ(h.sink.readWord(stub), kFarStubLoad);
  EXPECT_EQ(h.sink.relocations().at(stub + 4).target, Target::runtime(RuntimeEntry::NoClassDefTrap));
  h.gen.relink(codeWord, stub);
  EXPECT_EQ(branchTarget(site, h.sink.readWord(site)), stub);
}

// The shape asks for a reference result without setting the calls flag, and passing true requests
// the exit poll. The generator refuses that combination with an exception.
TEST(CodeGenerator, ExitPollWithAReferenceResultNeedsTheCallsFlag) {
  BlockCodeSink sink;
  ArmCodeGenerator gen(sink);
  MethodShape shape;
  shape.result = ResultKind::Reference;
  gen.beginMethod(shape, nullptr);
  EXPECT_THROW(gen.endMethod(true), CodeGenerationError);
}

TEST(CodeGenerator, ForwardCallChainsAreRelinkedAndSplitWhenBlocksLeave) {
  Harness h(200);
  uint32_t codeWord = 0;
  std::vector<uint32_t> sites;
  for (int i = 0; i < 4; ++i) {
    sites.push_back(h.gen.position());
    h.gen.callChained(codeWord, 0, i == 2 ? Cond::GT : Cond::AL);
    // 6000 words are 24000 bytes, nearly three blocks, so no two sites share a block.
    for (int j = 0; j < 6000; ++j) h.gen.emit(kNop);  // spread the sites over blocks
  }
  // The code word holds the latest site plus 1. Sites are word aligned, so an odd value marks a
  // chain of waiting calls as opposed to an entry address.
  EXPECT_EQ(codeWord, sites.back() + 1);
  // Blocks below the third site's block are about to leave, taking the first two sites with them.
  // Their words cannot be patched afterwards, so they must be cut from the chain.
  uint32_t limit = blockStart(sites[2]);
  ASSERT_GT(limit, sites[1]);
  uint32_t symbol = 0;
  // The leaving sites are handed to a symbol, created here because the variable was 0, and link
  // can settle them by its value. The chain head stays, as the last two sites remain.
  h.gen.blocksLeaving(limit, codeWord, symbol);
  EXPECT_NE(symbol, 0u);
  EXPECT_EQ(codeWord, sites.back() + 1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(h.sink.relocations().at(sites[i]).target, Target::symbol(symbol));
  }
  uint32_t entry = h.gen.position();
  // Walks what is left of the chain, so just the third and fourth sites are pointed at the entry.
  h.gen.relink(codeWord, entry);
  h.gen.endMethod(false);
  for (int i = 2; i < 4; ++i) {
    uint32_t word = h.sink.readWord(sites[i]);
    EXPECT_EQ(branchCodeOf(word), branchCode(i == 2 ? Cond::GT : Cond::AL, true));
    // A branch within one block can be written at once, as its distance is fixed. One between
    // blocks stays a relocation to the code address.
    if (blockOf(sites[i]) == blockOf(entry)) {
      EXPECT_EQ(branchTarget(sites[i], word), entry);
    } else {
      EXPECT_EQ(h.sink.relocations().at(sites[i]).target, Target::code(entry));
    }
  }
}

TEST(CodeGenerator, VirtualAndInterfaceCallsReportTheirReturnAddresses) {
  struct Recorder : CallSiteRecorder {
    std::vector<uint32_t> returns;
    void recordCallSite(uint32_t returnAddress, int, CallSiteKind) override { returns.push_back(returnAddress); }
  } recorder;
  BlockCodeSink sink;
  ArmCodeGenerator gen(sink);
  MethodShape shape;
  gen.beginMethod(shape, &recorder);
  uint32_t start = gen.position();
  gen.virtualCall(3, 0);
  gen.virtualCall(1100, 0);  // slot offset beyond 4095
  gen.interfaceCall(Target::symbol(9), 2, 0);
  gen.endMethod(false);
  // Slot n lies 8 + 4n bytes into the table: slot 3 is at 20, slot 1100 at 4408. A load offset
  // ends at 4095, so the second call first adds 0x1000 and loads at 312. Moving pc into lr yields
  // the address 8 bytes on, just after the load that jumps.
  const uint32_t expected[] = {
      loadWord(ip, Address::imm(r0)), dataProcessing(DpOp::MOV, lr, 0, Operand2::reg(pc)),
      loadWord(pc, Address::imm(ip, 20)),
      loadWord(ip, Address::imm(r0)), dataProcessing(DpOp::ADD, ip, ip, Operand2::imm(0x1000)),
      dataProcessing(DpOp::MOV, lr, 0, Operand2::reg(pc)), loadWord(pc, Address::imm(ip, 4408 - 4096)),
  };
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(sink.readWord(start + 4 * i), expected[i]) << i;
  // The interface call: the interface record into lr, the receiver's first group tried
  // inline, the lookup only when it is not the interface's.
  uint32_t interface = start + 4 * std::size(expected);
  EXPECT_EQ(sink.readWord(interface) & 0xFFFFF000, literalLoad(lr));
  // The compare with 1 leaves NE when the group pointer is zero, which skips the conditional load
  // through it and falls to the lookup. On a match, ip is loaded again with the group; otherwise
  // it receives the interface record for the lookup.
  const uint32_t inline_[] = {
      loadWord(ip, Address::imm(r0)), loadWord(ip, Address::imm(ip, 4)),
      dataProcessing(DpOp::CMP, 0, ip, Operand2::imm(1), true),
      loadWord(ip, Address::imm(ip), Cond::CS), dataProcessing(DpOp::CMP, 0, ip, Operand2::reg(lr), true, Cond::CS),
      loadWord(ip, Address::imm(r0), Cond::EQ), loadWord(ip, Address::imm(ip, 4), Cond::EQ),
      dataProcessing(DpOp::MOV, ip, 0, Operand2::reg(lr), false, Cond::NE),
  };
  for (size_t i = 0; i < std::size(inline_); ++i) EXPECT_EQ(sink.readWord(interface + 4 + 4 * i), inline_[i]) << i;
  uint32_t lookup = interface + 4 + 4 * std::size(inline_);
  EXPECT_EQ(sink.relocations().at(lookup).target, Target::runtime(RuntimeEntry::LookupInterfaceMethod));
  EXPECT_EQ(sink.relocations().at(lookup).branchCode, branchCode(Cond::NE, true));
  // Slot 2 of the group found is at 8 + 4 * 2 = 16, by the same rule as the virtual tables.
  EXPECT_EQ(sink.readWord(lookup + 8), loadWord(pc, Address::imm(ip, 16)));
  // One return address for each virtual call, then two for the interface call: after the
  // conditional lookup and after the method itself. The lookup is a call site of its own and must
  // be reported too.
  EXPECT_EQ(recorder.returns, (std::vector<uint32_t>{start + 12, start + 28, lookup + 4, lookup + 12}));
}

// The flag is read into lr, which the call would overwrite anyway, so the poll needs no other
// register.
TEST(CodeGenerator, ReschedulePollLoadsTheFlagThroughSlAndCallsWhenSet) {
  Harness h;
  h.gen.reschedulePoll(0);
  uint32_t poll = h.start;
  h.gen.endMethod(false);
  EXPECT_EQ(h.sink.readWord(poll), loadWord(lr, Address::imm(sl, kernel::kPollFlagOffset)));
  EXPECT_EQ(h.sink.readWord(poll + 4), dataProcessing(DpOp::CMP, 0, lr, Operand2::imm(0)));
  // The third word's target and condition are checked through its relocation, because the entry's
  // address is not known before link.
  const Relocation& call = h.sink.relocations().at(poll + 8);
  EXPECT_EQ(call.branchCode, branchCode(Cond::NE, true));
  EXPECT_EQ(call.target, Target::runtime(RuntimeEntry::Reschedule));
}

}  // namespace
}  // namespace brevanic::codegen
