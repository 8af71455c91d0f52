// Frames of generated code walked while they run (ARM only): three methods call each other,
// the innermost calls into a runtime entry that saves r4-r9 in an anchor and walks the
// frames through their code maps, and every reference found is moved (its word changed).
// The methods must then compute with the moved values, wherever a register was saved.
#if defined(__arm__)

#include <sys/mman.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "codemap/code_map.h"
#include "codemap/code_map_builder.h"
#include "codemap/frame_walker.h"
#include "codemap/reference_mask.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/codegen/code_address.h"
#include "layout/memory_words.h"
#include "layout/poll_block.h"

namespace brevanic::codemap {
namespace {

using namespace codegen;

CodeMap* walkMaps;
std::vector<std::vector<uint32_t>> walkedFrames;  // the references of each frame, innermost first
WalkFault walkFault;

extern "C" void codemapTestWalk(uint32_t anchor, uint32_t fp, uint32_t lr, uint32_t sp) {
  JavaFrame innermost{fp, lr, sp, {}};
  for (uint32_t r = 0; r < kRegisterBits; ++r) innermost.registers[r] = anchor + 4 * r;
  FrameWalker walker(*walkMaps, innermost);
  walkFault = WalkFault::None;
  while (!walker.done() && walkFault == WalkFault::None) {
    std::vector<uint32_t> found;
    walkFault = walker.forEachReference([&](uint32_t slot) {
      found.push_back(kernel::wordAt(slot));
      kernel::wordAt(slot) += 1;  // the object moved
    });
    walkedFrames.push_back(found);
    if (walkFault == WalkFault::None) walkFault = walker.step();
  }
}

extern "C" void codemapTestWalkEntry();
asm(R"(
    .text
    .arm
    .global codemapTestWalkEntry
    .type codemapTestWalkEntry, %function
codemapTestWalkEntry:
    push {r4-r9}
    mov r0, sp
    mov r1, fp
    mov r2, lr
    add r3, sp, #24
    push {r4, lr}
    bl codemapTestWalk
    pop {r4, lr}
    pop {r4-r9}
    mov pc, lr
    .size codemapTestWalkEntry, .-codemapTestWalkEntry
)");

void ignore() {}

uint32_t addressOf(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

std::optional<uint32_t> runtime(const Target& target) {
  if (target.kind != TargetKind::RuntimeEntry) return std::nullopt;
  if (RuntimeEntry(target.id) == RuntimeEntry::MonitorEnter) {
    return addressOf(reinterpret_cast<void*>(codemapTestWalkEntry));
  }
  return addressOf(reinterpret_cast<void*>(ignore));
}

// The method compiler's part: the test names the mask of the next body call.
class NextMaskRecorder : public CallSiteRecorder {
 public:
  explicit NextMaskRecorder(CodeSink& sink) : sink_(sink) {}
  void recordCallSite(uint32_t returnAddress, int, CallSiteKind kind) override {
    ReferenceMask mask = kind == CallSiteKind::Body ? next : ReferenceMask{};
    next = {};
    sink_.addCallSite(returnAddress, mask.words().data(), mask.words().size());
  }
  ReferenceMask next;

 private:
  CodeSink& sink_;
};

MethodShape staticMethod(uint16_t maxLocals) {
  MethodShape shape;
  shape.maxLocals = maxLocals;
  shape.makesCalls = true;
  shape.result = ResultKind::Word;
  return shape;
}

TEST(WalkExecution, ReferencesInRegistersAndFrameWordsAreFoundAndMoved) {
  constexpr size_t kSize = 4 * kBlockSize;
  void* p = mmap(nullptr, kSize, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(p, MAP_FAILED);
  const uint32_t base = addressOf(p);
  BlockCodeSink sink(runtime, 4, base);
  ArmCodeGenerator gen(sink);
  NextMaskRecorder recorder(sink);
  constexpr uint32_t kA = 0x1000, kB0 = 0x2000, kB5 = 0x3000, kB7 = 0x4000, kC = 0x5000;

  // A: one local in r4; calls the walk.
  uint32_t a = gen.beginMethod(staticMethod(1), &recorder).entry;
  Reg aLocal = gen.frame().local(0).reg;
  gen.loadConstant(aLocal, kA);
  recorder.next.setRegister(aLocal);
  gen.callRuntime(RuntimeEntry::MonitorEnter, 0);
  gen.mov(r0, aLocal);
  gen.endMethod(false);

  // B: locals 0-5 in r4-r9, 6-8 in frame words; references in local 0, 5 and 7.
  uint32_t b = gen.beginMethod(staticMethod(9), &recorder).entry;
  Reg b0 = gen.frame().local(0).reg, b5 = gen.frame().local(5).reg;
  Home b7 = gen.frame().local(7);
  ASSERT_FALSE(b7.inRegister);
  gen.loadConstant(b0, kB0);
  gen.loadConstant(b5, kB5);
  gen.loadConstant(r2, kB7);
  gen.emit(storeWord(r2, Address::imm(sp, int32_t(b7.spOffset))));
  recorder.next.setRegister(b0);
  recorder.next.setRegister(b5);
  recorder.next.setStackWord(b7.spOffset / 4);
  gen.call(Target::code(a), 0);
  gen.dp(DpOp::ADD, r0, r0, Operand2::reg(b0));
  gen.dp(DpOp::ADD, r0, r0, Operand2::reg(b5));
  gen.emit(loadWord(r2, Address::imm(sp, int32_t(b7.spOffset))));
  gen.dp(DpOp::ADD, r0, r0, Operand2::reg(r2));
  gen.endMethod(false);

  // C: one local in r4, which B saved; the outermost frame.
  uint32_t c = gen.beginMethod(staticMethod(1), &recorder).entry;
  Reg cLocal = gen.frame().local(0).reg;
  gen.loadConstant(cLocal, kC);
  recorder.next.setRegister(cLocal);
  gen.call(Target::code(b), 0);
  gen.dp(DpOp::ADD, r0, r0, Operand2::reg(cLocal));
  gen.endMethod(false);

  // An entry stub: sl at a poll block with stack limit 0, the frame chain ended, then C.
  uint32_t stub = sink.reserve(32, 32);
  sink.writeWord(stub, push(regRange(r4, 12) | regBit(lr)));
  sink.writeWord(stub + 4, loadWord(sl, Address::imm(pc, 20 - 4 - 8)));
  sink.writeWord(stub + 8, dataProcessing(DpOp::MOV, fp, 0, Operand2::imm(0)));
  sink.writeBranch(stub + 12, branchCode(Cond::AL, true), Target::code(c));
  sink.writeWord(stub + 16, pop(regRange(r4, 12) | regBit(pc)));
  static kernel::PollBlock pollBlock;
  sink.writeWord(stub + 20, uint32_t(reinterpret_cast<uintptr_t>(&pollBlock)));
  sink.commit(stub + 24);
  sink.link(static_cast<uint8_t*>(p), base);
  __builtin___clear_cache(static_cast<char*>(p), static_cast<char*>(p) + kSize);

  // One map per block, at real addresses.
  auto real = [&](uint32_t virtualAddress) { return base + (virtualAddress - kCodeBase); };
  std::vector<std::vector<uint32_t>> maps;
  CodeMap table;
  for (uint32_t block = 0; block < sink.blockCount(); ++block) {
    CodeMapBuilder builder(real(codeAddress(block, 0)), {.sizeLimit = kBlockSize});
    for (const CallSiteEntry& site : sink.callSites()) {
      if (blockOf(site.returnAddress - 4) == block) {
        ASSERT_TRUE(builder.addCallSite(real(site.returnAddress), site.maskWords));
      }
    }
    maps.push_back(builder.finish(real(codeAddress(block, sink.usedBytes(block)))));
    ASSERT_EQ(table.newRegion(maps.back().data(), maps.back().size(), 1), nullptr);
  }
  walkMaps = &table;
  walkedFrames.clear();

  auto entry = reinterpret_cast<uint32_t (*)()>(static_cast<uint8_t*>(p) + (stub - kCodeBase));
  uint32_t result = entry();

  EXPECT_EQ(walkFault, WalkFault::None);
  std::vector<std::vector<uint32_t>> expected = {{kA}, {kB0, kB5, kB7}, {kC}};
  EXPECT_EQ(walkedFrames, expected);
  EXPECT_EQ(result, kA + kB0 + kB5 + kB7 + kC + 5);
  munmap(p, kSize);
}

}  // namespace
}  // namespace brevanic::codemap

#endif
