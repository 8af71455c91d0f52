// Exception dispatch over frames laid out by hand as compiled prologues lay them out.
#include "kernel/calls/exception_dispatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "exception_world.h"
#include "kernel/classes/class_records.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/monitor.h"
#include "layout/compiled_frame.h"

namespace brevanic::kernel::testing {
namespace {

// Pushes frames downwards from the top of a stack area, as STMFD {r4.., fp, ip, lr} and
// ADD fp do.
struct FrameBuilder {
  // The stack is full-descending: `sp` is the lowest word in use, and `fp` is the frame pushed
  // last, 0 before the first push, so the outermost frame saves a 0 link.
  Address sp;
  Address fp = 0;

  // Answers the new frame pointer.
  Address push(const std::vector<std::uint32_t>& savedFromR4, std::uint32_t methodWord,
               Address returnAddress, std::uint32_t frameWords = 0) {
    // The three extra words are the caller's fp, the method word and the return address, which sit
    // above the saved registers. With two saved registers a frame takes 5 words, or 20 bytes.
    std::uint32_t words = static_cast<std::uint32_t>(savedFromR4.size()) + 3;
    sp -= 4 * words;
    for (std::size_t i = 0; i < savedFromR4.size(); ++i) wordAt(sp + 4 * i) = savedFromR4[i];
    Address top = sp + 4 * words;
    wordAt(top - 12) = fp;
    wordAt(top - 8) = methodWord;
    wordAt(top - 4) = returnAddress;
    // The new fp is the value sp had on entry, one word past the return address, so the fixed
    // words are found at negative offsets however many registers were saved.
    fp = top;
    sp -= 4 * frameWords;
    return fp;
  }
};

constexpr Address kOuterCode = 0x10000;   // code of the outer method
constexpr Address kInnerCode = 0x20000;   // code of the inner method
// A return address is the call plus 4, while the table ranges below are written in terms of the
// call itself.
constexpr Address kOuterCall = kOuterCode + 0x40;  // outer's call of inner
constexpr Address kThrowPlace = kInnerCode + 0x80;  // the inner method's faulting call

// Holds a two-frame stack and the chain that describes it: the context points to the anchor, which
// has the registers at the throw, and the anchor links to the call-in record, which leads to the
// JavaCall block.
class DispatchTest : public ::testing::Test {
 protected:
  // Must stay the first member, because the initialisers after it take their memory from it.
  ExceptionWorld w;
  Address stack = w.world.take(1024);
  Address anchorAddress = w.world.take(sizeof(ChainRecord));
  Address callInAddress = w.world.take(sizeof(ChainRecord));
  Address callBlock = w.world.take(sizeof(JavaCall));
  Address outerTable = w.world.take(8 * 16);
  Address innerTable = w.world.take(8 * 16);
  Address outerFrame = 0;
  Address innerFrame = 0;
  Address innerSp = 0;

  // outer (saves r4-r9, two frame words) calls inner, which saves r4 and r5 and throws
  // at kThrowPlace with r4 = `innerR4`.
  void buildFrames(std::uint32_t outerMethodWord, std::uint32_t innerMethodWord,
                   std::uint32_t innerR4 = 0xA4) {
    // Outer uses 9 words plus 2 frame words, so with the top at stack + 1024 its sp ends at stack
    // + 980. That is also innerFrame, and inner's 5 words put innerSp at stack + 960.
    FrameBuilder b{stack + 1024};
    outerFrame = b.push({0x104, 0x105, 0x106, 0x107, 0x108, 0x109}, outerMethodWord,
                        0xDEAD0000, 2);
    innerFrame = b.push({0x204, 0x205}, innerMethodWord, kOuterCall + 4);
    innerSp = b.sp;
    ChainRecord& call = chainRecordAt(callInAddress);
    call = ChainRecord{};
    call.kind = kChainCallIn;
    call.regs[kCallInBlockWord] = callBlock;
    call.regs[kCallInKernelPositionWord] = 0x5550;
    ChainRecord& anchor = chainRecordAt(anchorAddress);
    anchor = ChainRecord{};
    anchor.kind = kChainAnchor;
    anchor.link = callInAddress;
    // The live values 0x304 to 0x309 differ from those in both save areas (0x1xx and 0x2xx), so a
    // check can tell where a register came from. r4 is then replaced by the caller's choice.
    for (unsigned r = 4; r <= 9; ++r) anchor.regs[r] = 0x300 + r;
    anchor.regs[4] = innerR4;
    anchor.regs[11] = innerFrame;
    anchor.sp = innerSp;
    anchor.pc = kThrowPlace + 4;
    w.context.chain = anchorAddress;
  }

  // Ends the table with a zeroed entry, which also cuts off entries left from a longer table
  // written earlier at the same address.
  void setTable(Address table, const std::vector<ExceptionTableEntry>& entries) {
    auto* e = at<ExceptionTableEntry>(table);
    for (const ExceptionTableEntry& entry : entries) *e++ = entry;
    *e = ExceptionTableEntry{};
  }

  Address thrown(Address classRecord) { return w.heap.newObject(classRecord); }
};

TEST_F(DispatchTest, TableEntriesMatchByRangeAndClassInOrder) {
  const Address npe = w.classes.nullPointerException;
  const Address arith = w.classes.arithmeticException;
  struct Case {
    const char* name;
    std::vector<ExceptionTableEntry> inner;
    std::vector<ExceptionTableEntry> outer;
    Address handler;  // 0: leaves the stretch
  };
  // Ranges include their start and exclude their end, and are tested against the call, not its
  // return address: a throw at 0x20080 is outside 0x20000 to 0x20080 but inside 0x20080 to
  // 0x20084. Class 0 matches every exception.
  const std::vector<Case> cases = {
      {"typed match", {{kInnerCode, kInnerCode + 0x100, kInnerCode + 0x200, npe}}, {},
       kInnerCode + 0x200},
      {"superclass match", {{kInnerCode, kInnerCode + 0x100, 0x3000, w.runtimeException}}, {},
       0x3000},
      {"other class passes", {{kInnerCode, kInnerCode + 0x100, 0x3000, arith}},
       {{kOuterCode, kOuterCode + 0x100, 0x4000, 0}}, 0x4000},
      {"range ends at the throw", {{kInnerCode, kThrowPlace, 0x3000, 0}},
       {{kOuterCall, kOuterCall + 4, 0x4000, npe}}, 0x4000},
      {"range starts at the throw", {{kThrowPlace, kThrowPlace + 4, 0x3000, npe}}, {}, 0x3000},
      {"catch-all before typed",
       {{kInnerCode, kInnerCode + 0x100, 0x3100, 0}, {kInnerCode, kInnerCode + 0x100, 0x3200, npe}},
       {}, 0x3100},
      {"first of two typed", {{kInnerCode, kInnerCode + 0x100, 0x3100, w.exception},
                              {kInnerCode, kInnerCode + 0x100, 0x3200, npe}},
       {}, 0x3100},
      {"outer range ends at its call", {}, {{kOuterCode, kOuterCall, 0x4000, 0}}, 0},
      {"nothing catches", {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setTable(innerTable, c.inner);
    setTable(outerTable, c.outer);
    // Dispatch changes the anchor and the context's chain, so each case has to lay out the frames
    // and records afresh.
    buildFrames(outerTable | kMethodWordHasTable, innerTable | kMethodWordHasTable);
    Address exception = thrown(npe);
    Address resumed = dispatchException(w.context, exception);
    if (c.handler == 0) {
      // With no handler, control goes back to the call-in record: the exception lands in its
      // JavaCall, the chain drops to that record's zero link, and the saved kernel position 0x5550
      // is restored.
      EXPECT_EQ(resumed, callInAddress);
      EXPECT_EQ(at<JavaCall>(callBlock)->thrown, exception);
      EXPECT_EQ(w.context.chain, 0u);
      EXPECT_EQ(w.context.kernelPosition, 0x5550u);
    } else {
      ASSERT_EQ(resumed, anchorAddress);
      EXPECT_EQ(chainRecordAt(resumed).pc, c.handler);
      EXPECT_EQ(chainRecordAt(resumed).regs[0], exception);
      // The anchor is off the chain once compiled code is to resume from it.
      EXPECT_EQ(w.context.chain, callInAddress);
    }
  }
}

TEST_F(DispatchTest, HandlerGetsTheRegistersAndStackOfItsFrame) {
  setTable(outerTable, {{kOuterCall, kOuterCall + 4, 0x4000, 0}});
  // The inner method's word is its entry sp: no table, not synchronized.
  buildFrames(outerTable | kMethodWordHasTable, 0);
  // The entry sp is known only after the frame is pushed, so the method word is built as 0 and
  // filled in here.
  Address wordSp = innerFrame;
  wordAt(innerFrame + kFrameMethodWord) = wordSp;
  ASSERT_EQ(dispatchException(w.context, thrown(w.classes.nullPointerException)), anchorAddress);
  // Outer's own save area, 0x104 to 0x109, holds its caller's registers and must stay untouched,
  // since outer goes on running in the handler.
  const ChainRecord& a = chainRecordAt(anchorAddress);
  // r4 and r5 come from the inner method's save area, r6-r9 stayed in the registers.
  EXPECT_EQ(a.regs[4], 0x204u);
  EXPECT_EQ(a.regs[5], 0x205u);
  for (unsigned r = 6; r <= 9; ++r) EXPECT_EQ(a.regs[r], 0x300 + r);
  EXPECT_EQ(a.regs[11], outerFrame);
  // Inner's fp equals outer's sp at the call, so this drops the whole inner frame and keeps
  // outer's two frame words.
  EXPECT_EQ(a.sp, innerFrame);
  EXPECT_EQ(a.pc, 0x4000u);
}

TEST_F(DispatchTest, HandlerInTheThrowingFrameKeepsItsStackPointer) {
  setTable(innerTable, {{kThrowPlace, kThrowPlace + 4, 0x3000, 0}});
  // Inner catches, so no frame is unwound: r4 keeps its live 0xA4 instead of the saved 0x204, and
  // outer's method word can be 0.
  buildFrames(0, innerTable | kMethodWordHasTable, 0xA4);
  ASSERT_EQ(dispatchException(w.context, thrown(w.classes.arithmeticException)), anchorAddress);
  const ChainRecord& a = chainRecordAt(anchorAddress);
  EXPECT_EQ(a.regs[4], 0xA4u);
  EXPECT_EQ(a.regs[11], innerFrame);
  EXPECT_EQ(a.sp, innerSp);
}

TEST_F(DispatchTest, SynchronizedFrameReleasesItsMonitorOnTheWayOut) {
  Address lock = w.newPlainObject();
  monitorEnter(w.context, lock);
  setTable(outerTable, {{kOuterCall, kOuterCall + 4, 0x4000, 0}});
  // The lock travels in the live r4, where a synchronized frame keeps its monitor object. The r4
  // in inner's save area belongs to outer.
  buildFrames(outerTable | kMethodWordHasTable, kMethodWordSynchronized, lock);
  Address exception = thrown(w.classes.nullPointerException);
  ASSERT_EQ(dispatchException(w.context, exception), anchorAddress);
  // One enter and one release leave the lock word at 0.
  EXPECT_EQ(at<ObjectHeader>(lock)->lock, 0u);
  EXPECT_EQ(chainRecordAt(anchorAddress).regs[0], exception);
}

TEST_F(DispatchTest, ReenteredMonitorLosesOneLevel) {
  Address lock = w.newPlainObject();
  monitorEnter(w.context, lock);
  monitorEnter(w.context, lock);
  setTable(outerTable, {{kOuterCall, kOuterCall + 4, 0x4000, 0}});
  buildFrames(outerTable | kMethodWordHasTable, kMethodWordSynchronized, lock);
  ASSERT_EQ(dispatchException(w.context, thrown(w.classes.nullPointerException)), anchorAddress);
  // Two enters less the one release by dispatch leave one level, which the explicit exit then
  // removes.
  EXPECT_TRUE(isHeldByCurrentThread(w.context, lock));
  monitorExit(w.context, lock);
  EXPECT_FALSE(isHeldByCurrentThread(w.context, lock));
}

TEST_F(DispatchTest, MonitorNotHeldTurnsTheExceptionIntoIllegalMonitorState) {
  Address lock = w.newPlainObject();
  // The entry has class 0 so that it also catches the exception that replaces the thrown one.
  setTable(outerTable, {{kOuterCall, kOuterCall + 4, 0x4000, 0}});
  buildFrames(outerTable | kMethodWordHasTable, kMethodWordSynchronized, lock);
  ASSERT_EQ(dispatchException(w.context, thrown(w.classes.nullPointerException)), anchorAddress);
  EXPECT_EQ(chainRecordAt(anchorAddress).regs[0],
            kernelRoot(KernelRoot::kIllegalMonitorStateException));
}

TEST_F(DispatchTest, CaughtStackOverflowGivesBackTheReserve) {
  w.useJavaStack(4096, 1024);
  // Read before the reserve is taken, since taking it lowers the limit by kStackReserveBytes.
  Address limit = w.context.stackLimit;
  takeStackReserve(w.context);
  EXPECT_EQ(w.context.stackLimit, limit - kStackReserveBytes);
  setTable(outerTable, {{kOuterCall, kOuterCall + 4, 0x4000, 0}});
  buildFrames(outerTable | kMethodWordHasTable, 0);
  dispatchException(w.context, kernelRoot(KernelRoot::kStackOverflowError));
  EXPECT_EQ(w.context.stackLimit, limit);
}

}  // namespace
}  // namespace brevanic::kernel::testing
