#include "kernel/execution_roots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "codemap/code_map_builder.h"
#include "exception_world.h"
#include "frame_builder.h"

namespace brevanic::kernel::testing {
namespace {

struct RecordingVisitor : RootVisitor {
  std::vector<Address*> exact;
  std::vector<std::pair<const Address*, const Address*>> ranges;
  void exactSlot(Address* slot) override { exact.push_back(slot); }
  void conservativeRange(const Address* low, const Address* high) override {
    ranges.emplace_back(low, high);
  }
};

constexpr Address kCode = 0x10000;
constexpr Address kOuterReturn = kCode + 0x44;  // outer's call of inner
constexpr Address kInnerReturn = kCode + 0x84;  // inner's call into the kernel

TEST(ExecutionRootsTest, FramesGiveExactSlotsAndAnchorsConservativeWords) {
  ExceptionWorld w;
  codemap::CodeMap maps;
  codemap::CodeMapBuilder builder(kCode);
  const std::uint32_t outerMask[] = {1u << 2 | 1u << 7};  // r6, stack word 1
  const std::uint32_t innerMask[] = {1u << 0 | 1u << 3};  // r4, r7
  ASSERT_TRUE(builder.addCallSite(kOuterReturn, outerMask));
  ASSERT_TRUE(builder.addCallSite(kInnerReturn, innerMask));
  std::vector<std::uint32_t> map = builder.finish(kCode + 0x100);
  ASSERT_EQ(maps.newRegion(map.data(), map.size(), 1), nullptr);

  // outer saves r4-r9 and has two frame words; inner saves r4 and r5.
  Address stack = w.world.take(512);
  FrameBuilder b{stack + 512};
  b.push({1, 2, 3, 4, 5, 6}, 0, 0xDEAD0000, 2);
  Address inner = b.push({7, 8}, 0, kOuterReturn);
  Address anchorAddress = w.world.take(sizeof(ChainRecord));
  ChainRecord& anchor = chainRecordAt(anchorAddress);
  anchor = ChainRecord{};
  anchor.regs[11] = inner;
  anchor.sp = b.sp;
  anchor.pc = kInnerReturn;
  w.context.chain = anchorAddress;

  ExecutionRoots roots(maps);
  roots.add(w.context);
  RecordingVisitor visitor;
  roots.enumerateRoots(visitor);
  const std::vector<Address*> expected = {
      &w.context.pendingException,
      &anchor.regs[4],      // inner's r4, still in the register
      &anchor.regs[7],      // inner's r7
      &anchor.regs[6],      // outer's r6: inner did not save it
      at<Address>(inner + 4),  // outer's stack word 1, counted from its sp at the call
  };
  EXPECT_EQ(visitor.exact, expected);
  ASSERT_EQ(visitor.ranges.size(), 2u);
  EXPECT_EQ(visitor.ranges[0].first, &anchor.regs[0]);
  EXPECT_EQ(visitor.ranges[0].second, &anchor.regs[4]);
  EXPECT_EQ(visitor.ranges[1].first, &anchor.ip);

  // Code without a map: its frame's words are scanned conservatively instead.
  anchor.pc = kCode + 0x200;
  RecordingVisitor unmapped;
  roots.enumerateRoots(unmapped);
  ASSERT_EQ(unmapped.ranges.size(), 3u + 6u);
  EXPECT_EQ(unmapped.ranges[2].first, at<const Address>(b.sp));
  EXPECT_EQ(unmapped.ranges[2].second, at<const Address>(inner));
  EXPECT_EQ(unmapped.ranges[3].first, &anchor.regs[4]);
  EXPECT_EQ(unmapped.ranges[8].first, &anchor.regs[9]);
}

}  // namespace
}  // namespace brevanic::kernel::testing
