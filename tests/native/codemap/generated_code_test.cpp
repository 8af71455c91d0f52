// Code maps over the call sites the code generator reports: one map per 8192-byte block,
// every recorded call found again by its return address, which follows a call instruction
// inside the block.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "codemap/code_map.h"
#include "codemap/code_map_builder.h"
#include "codemap/reference_mask.h"
#include "compiler/codegen/arm_code_generator.h"
#include "compiler/codegen/block_code_sink.h"
#include "compiler/codegen/code_address.h"

namespace brevanic::codemap {
namespace {

using namespace codegen;

// Stands in for the method compiler: a mask from the call's kind and depth, handed to the
// sink as the compiler will.
class MaskingRecorder : public CallSiteRecorder {
 public:
  explicit MaskingRecorder(CodeSink& sink) : sink_(sink) {}
  // A negative depth leaves the mask empty, unless the call is a monitor exit, which marks r5
  // whatever the depth.
  void recordCallSite(uint32_t returnAddress, int depth, CallSiteKind kind) override {
    ReferenceMask mask;
    if (kind == CallSiteKind::MonitorExit) {
      mask.setRegister(5);
    } else if (depth >= 0) {
      // Depth wraps over r4 to r9, and the check above keeps a negative depth out of the unsigned
      // cast. Depth 7 marks r5 (4 + 7 % 6) and, as 7 % 3 is 1, also stack word 35, which is mask
      // bit 41 and so falls in the second 31-bit mask word.
      mask.setRegister(4 + uint32_t(depth) % 6);
      if (depth % 3 == 1) mask.setStackWord(uint32_t(depth) * 5);  // from bit 11: extension words
    }
    sink_.addCallSite(returnAddress, mask.words().data(), mask.words().size());
  }

 private:
  CodeSink& sink_;
};

// Both tests ignore the condition bits. 0xEB000010, a BL, passes the first; 0xE59CF004, a load
// into pc, passes the second; a plain branch such as 0xEA000010 passes neither.
bool isCallInstruction(uint32_t word) {
  bool branchWithLink = (word & 0x0F000000) == 0x0B000000;
  bool loadPc = (word & 0x0C10F000) == 0x0410F000;
  return branchWithLink || loadPc;
}

TEST(GeneratedCodeMaps, EveryCallSiteOfEveryBlockIsFound) {
  BlockCodeSink sink;
  ArmCodeGenerator gen(sink);
  MaskingRecorder recorder(sink);
  std::mt19937 random(5);
  for (int m = 0; m < 300; ++m) {
    MethodShape shape;
    shape.isStatic = m % 2 == 0;
    shape.isSynchronized = m % 7 == 0;
    shape.makesCalls = true;
    shape.result = m % 5 == 0 ? ResultKind::Reference : ResultKind::Word;
    shape.argWords = 1 + m % 3;
    shape.maxLocals = uint16_t(3 + m % 40);  // some frames above 100 bytes
    shape.maxStack = 4;
    shape.classRecord = Target::absolute(0x00123400);
    gen.beginMethod(shape, &recorder);
    int calls = 5 + int(random() % 40);
    for (int c = 0; c < calls; ++c) {
      int depth = int(random() % 12);
      switch (random() % 5) {
        case 0: gen.callRuntime(RuntimeEntry::MonitorEnter, depth); break;
        case 1: gen.nullCheck(r5, depth); break;
        case 2: gen.virtualCall(random() % 30, depth); break;
        case 3: gen.reschedulePoll(depth); break;
        case 4: gen.loadConstant(r0, random()); break;
      }
    }
    gen.endMethod(m % 3 == 0);
  }
  ASSERT_GT(sink.blockCount(), 2u);

  const auto& sites = sink.callSites();
  std::vector<std::vector<uint32_t>> maps;
  size_t next = 0;
  for (uint32_t block = 0; block < sink.blockCount(); ++block) {
    uint32_t start = codeAddress(block, 0);
    CodeMapBuilder builder(start, {.sizeLimit = kBlockSize});
    // A call in a block's last word returns to the address just past the block, so the call's own
    // address decides the block: offset 8192 minus 4 is 8188. The index is not reset between
    // blocks, so a site belonging to an earlier block halts the scan for good and the count check
    // below fails.
    for (; next < sites.size() && blockOf(sites[next].returnAddress - 4) == block; ++next) {
      ASSERT_TRUE(builder.addCallSite(sites[next].returnAddress, sites[next].maskWords));
    }
    maps.push_back(builder.finish(start + sink.usedBytes(block)));
  }
  ASSERT_EQ(next, sites.size()) << "call sites out of code order";

  CodeMap table;
  for (const auto& map : maps) {
    // A block without call sites yields an empty map, which has no header to register.
    if (!map.empty()) {
      ASSERT_EQ(table.newRegion(map.data(), map.size(), 1), nullptr);
    }
  }
  for (const CallSiteEntry& site : sites) {
    SCOPED_TRACE(site.returnAddress);
    EXPECT_TRUE(isCallInstruction(sink.readWord(site.returnAddress - 4)));
    auto mask = table.mask(site.returnAddress);
    ASSERT_TRUE(mask.has_value());
    std::vector<uint32_t> expected = site.maskWords;
    // A site with no references is stored as one zero word, so an empty recorded mask reads back
    // as {0}.
    if (expected.empty()) expected.push_back(0);
    EXPECT_EQ(std::vector<uint32_t>(mask->begin(), mask->end()), expected);
  }
}

}  // namespace
}  // namespace brevanic::codemap
