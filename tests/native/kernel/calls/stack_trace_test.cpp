// Stack traces captured over frames laid out by hand, across an enclosing stretch.
#include <gtest/gtest.h>

#include "exception_world.h"
#include "kernel/calls/exception_support.h"
#include "kernel/classes/class_records.h"
#include "layout/compiled_frame.h"
#include "layout/throwable_layout.h"

namespace brevanic::kernel::testing {
namespace {

// A frame with no saved registers at `frame`: caller's frame and return address.
void frameAt(Address frame, Address callerFrame, Address returnAddress) {
  wordAt(frame + kFrameCallerFrame) = callerFrame;
  wordAt(frame + kFrameMethodWord) = frame;
  wordAt(frame + kFrameReturnAddress) = returnAddress;
}

TEST(StackTraceTest, TraceRunsThroughEnclosingStretchesFourPerRecord) {
  ExceptionWorld w;
  Address stack = w.world.take(512);
  // Outer stretch: frames o2 (outermost) and o1, which called the kernel at 0x1100;
  // the kernel called in, and the inner stretch has frames i3 (outermost), i2, i1.
  Address o2 = stack + 512, o1 = o2 - 32;
  frameAt(o2, 0, 0xFFFF0000);
  frameAt(o1, o2, 0x1204);
  Address i3 = stack + 256, i2 = i3 - 32, i1 = i2 - 32;
  frameAt(i3, 0, 0xFFFF0000);
  frameAt(i2, i3, 0x2304);
  frameAt(i1, i2, 0x2404);

  Address outerAnchor = w.world.take(sizeof(ChainRecord));
  Address callIn = w.world.take(sizeof(ChainRecord));
  Address innerAnchor = w.world.take(sizeof(ChainRecord));
  chainRecordAt(outerAnchor) = ChainRecord{};
  chainRecordAt(outerAnchor).regs[11] = o1;
  chainRecordAt(outerAnchor).pc = 0x1104;
  chainRecordAt(callIn) = ChainRecord{};
  chainRecordAt(callIn).kind = kChainCallIn;
  chainRecordAt(callIn).link = outerAnchor;
  chainRecordAt(innerAnchor) = ChainRecord{};
  chainRecordAt(innerAnchor).regs[11] = i1;
  chainRecordAt(innerAnchor).pc = 0x2504;
  chainRecordAt(innerAnchor).link = callIn;
  w.context.chain = innerAnchor;

  // Allocation records the throw point of the innermost anchor.
  Address thrown = w.heap.newObject(w.classes.arithmeticException);
  const Address expected[] = {0x2500, 0x2403, 0x2303, 0x1103, 0x1203};
  for (std::int32_t n = 0; n < 5; ++n) EXPECT_EQ(stackTraceElement(thrown, n), expected[n]);
  EXPECT_EQ(stackTraceElement(thrown, 5), 0u);
  EXPECT_EQ(stackTraceElement(thrown, -1), 0u);
  Address first = at<ThrowableObject>(thrown)->backtrace;
  ASSERT_NE(at<StackTraceRecord>(first)->next, 0u);
  EXPECT_EQ(at<StackTraceRecord>(at<StackTraceRecord>(first)->next)->next, 0u);

  // A trap exception takes its trace from the place it is given.
  Address trap = newTrapException(kTrapNullPointer, 0x2300, i2);
  EXPECT_EQ(classOf(trap), w.classes.nullPointerException);
  EXPECT_EQ(stackTraceElement(trap, 0), 0x2300u);
  EXPECT_EQ(stackTraceElement(trap, 1), 0x2303u);
  EXPECT_EQ(stackTraceElement(trap, 2), 0x1103u);
}

TEST(StackTraceTest, TrapKindsMapToTheirClasses) {
  ExceptionWorld w;
  const std::pair<std::uint32_t, Address> kinds[] = {
      {0, w.classes.nullPointerException}, {1, w.classes.arithmeticException},
      {2, w.classes.arrayIndexOutOfBoundsException}, {3, w.classes.error},
      {5, w.classes.error}, {6, w.classes.classCastException},
      {7, w.classes.noClassDefFoundError}, {8, w.classes.stringIndexOutOfBoundsException}};
  for (auto [kind, cls] : kinds) EXPECT_EQ(classOf(newTrapException(kind, 0, 0)), cls) << kind;
}

TEST(StackTraceDeathTest, UnknownTrapKindIsFatal) {
  ExceptionWorld w;
  EXPECT_DEATH(newTrapException(4, 0, 0), "unknown exception type");
  EXPECT_DEATH(newTrapException(9, 0, 0), "unknown exception type");
}

}  // namespace
}  // namespace brevanic::kernel::testing
