#include "codemap/frame_walker.h"

#include <gtest/gtest.h>

#include <vector>

#include "codemap/code_map_builder.h"
#include "codemap/reference_mask.h"
#include "low_page.h"

namespace brevanic::codemap {
namespace {

constexpr uint32_t kCode = 0x00100000;
constexpr uint32_t kPcA = kCode + 0x10, kPcB = kCode + 0x20, kPcC = kCode + 0x30;

std::vector<uint32_t> wordsOf(std::initializer_list<uint32_t> registers,
                              std::initializer_list<uint32_t> stackWords) {
  ReferenceMask mask;
  for (uint32_t r : registers) mask.setRegister(r);
  for (uint32_t n : stackWords) mask.setStackWord(n);
  return {mask.words().begin(), mask.words().end()};
}

// Three frames, innermost first:
//   A saves r4 and r5 and has no frame words;
//   B saves all six and has three frame words;
//   C saves r4 and ends the chain.
class FrameWalkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CodeMapBuilder builder(kCode);
    ASSERT_TRUE(builder.addCallSite(kPcA, wordsOf({5, 9}, {})));
    ASSERT_TRUE(builder.addCallSite(kPcB, wordsOf({4, 6}, {0, 2, 27})));
    ASSERT_TRUE(builder.addCallSite(kPcC, wordsOf({4, 9}, {})));
    map_ = builder.finish(kCode + 0x40);
    ASSERT_EQ(maps_.newRegion(map_.data(), map_.size(), 1), nullptr);

    fC_ = stack_.top() - 16;
    fB_ = fC_ - 16;    // C: 3 link words and r4
    fA_ = fB_ - 48;    // B: 3 link words, six registers, three frame words
    anchor_ = fA_ - 20 - 64;
    stack_.set(fC_ - 4, 0xDEAD);
    stack_.set(fC_ - 12, 0);
    stack_.set(fB_ - 4, kPcC);
    stack_.set(fB_ - 12, fC_);
    stack_.set(fA_ - 4, kPcB);
    stack_.set(fA_ - 12, fB_);
    for (uint32_t r = 0; r < 6; ++r) innermost_.registers[r] = anchor_ + 4 * r;
    innermost_.frame = fA_;
    innermost_.returnAddress = kPcA;
    innermost_.slotBase = fA_ - 20;
  }

  std::vector<uint32_t> references(FrameWalker& walker, WalkFault expected = WalkFault::None) {
    std::vector<uint32_t> slots;
    EXPECT_EQ(walker.forEachReference([&](uint32_t slot) { slots.push_back(slot); }), expected);
    return slots;
  }

  LowPage stack_;
  std::vector<uint32_t> map_;
  CodeMap maps_;
  uint32_t fA_, fB_, fC_, anchor_;
  JavaFrame innermost_;
};

TEST_F(FrameWalkerTest, FindsReferencesThroughTrackedSlots) {
  FrameWalker walker(maps_, innermost_);
  EXPECT_EQ(references(walker), (std::vector<uint32_t>{anchor_ + 4, anchor_ + 20}));

  ASSERT_EQ(walker.step(), WalkFault::None);
  EXPECT_EQ(walker.frame().frame, fB_);
  EXPECT_EQ(walker.frame().returnAddress, kPcB);
  EXPECT_EQ(walker.frame().slotBase, fA_);
  // r4 as A saved it, r6 still in the anchor; then stack words 0, 2 and 27 above A's frame.
  EXPECT_EQ(references(walker),
            (std::vector<uint32_t>{fA_ - 20, anchor_ + 8, fA_, fA_ + 8, fA_ + 108}));

  ASSERT_EQ(walker.step(), WalkFault::None);
  EXPECT_EQ(walker.frame().returnAddress, kPcC);
  TrackedSlots all{fB_ - 36, fB_ - 32, fB_ - 28, fB_ - 24, fB_ - 20, fB_ - 16};
  EXPECT_EQ(walker.frame().registers, all);
  EXPECT_EQ(references(walker), (std::vector<uint32_t>{fB_ - 36, fB_ - 16}));

  ASSERT_EQ(walker.step(), WalkFault::None);
  EXPECT_TRUE(walker.done());
  EXPECT_EQ(walker.frame().registers[0], fC_ - 16);  // what C saved for its caller
  EXPECT_EQ(walker.frame().registers[1], fB_ - 32);
}

TEST_F(FrameWalkerTest, ReportsFaults) {
  {
    JavaFrame frame = innermost_;
    frame.registers[5] = 0;  // r9 held by no frame
    FrameWalker walker(maps_, frame);
    EXPECT_TRUE(references(walker, WalkFault::UntrackedRegister).empty());
  }
  {
    JavaFrame frame = innermost_;
    frame.returnAddress = kCode + 0x44;
    FrameWalker walker(maps_, frame);
    references(walker, WalkFault::NoCodeMap);
  }
  for (uint32_t base : {fA_ - 8, fA_ - 18}) {
    JavaFrame frame = innermost_;
    frame.slotBase = base;
    FrameWalker walker(maps_, frame);
    EXPECT_EQ(walker.step(), WalkFault::BadFrame);
  }
  EXPECT_STREQ(kUntrackedRegisterText, "MarkStack");
}

}  // namespace
}  // namespace brevanic::codemap
