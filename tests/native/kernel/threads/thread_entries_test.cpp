// Class-level threads running compiled code: the reschedule poll of a loop switches
// threads from inside the trampoline, and each thread comes back to its own Java stack and
// registers (ARM only).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kernel/calls/call_in.h"
#include "kernel/heap/kernel_roots.h"
#include "kernel/threads/thread_stack.h"
#include "layout/lock_record.h"
#include "thread_world.h"

extern "C" char fixture_pollLoop[], fixture_recurseDepth[], fixture_recurseDepthLarge[];
extern "C" char fixture_recurseInKernel[];
extern "C" char monitorEnter[], monitorExit[];

// Reached from fixture_recurseInKernel through the trampoline: recursion in a stretch of
// its own, which makes the stack grow under the outer one.
extern "C" std::uint32_t fixture_recurseBack() {
  using namespace brevanic::kernel;
  JavaCall call = callJava(currentContext(), addressOf(fixture_recurseDepth), {200});
  return static_cast<std::uint32_t>(call.result);
}

namespace brevanic::kernel {
namespace {

using testing::ThreadWorld;

using ThreadEntriesTest = ThreadWorld;

TEST_F(ThreadEntriesTest, PollsInCompiledLoopsRotateEqualThreads) {
  std::uint32_t counters[2] = {};
  std::uint32_t firstSeenByB = 0;
  JavaCall calls[2] = {};
  constexpr std::uint32_t kIterations = 40;
  for (int n = 0; n < 2; ++n) {
    spawn(5, [&, n] {
      if (n == 1) firstSeenByB = counters[0];
      calls[n] = callJava(context(), addressOf(fixture_pollLoop),
                          {addressOf(&counters[n]), kIterations});
    });
  }
  runUntilIdle();
  // Ten counted ticks, then the eleventh rotates.
  EXPECT_EQ(firstSeenByB, 11u);
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(counters[n], kIterations);
    EXPECT_EQ(calls[n].thrown, 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(calls[n].result), 0x600Du);
  }
  EXPECT_EQ(threads().tickCount(), 2 * kIterations);
}

TEST_F(ThreadEntriesTest, DeepRecursionGrowsTheStackThenOverflowsCatchably) {
  std::vector<std::int32_t> sizes;
  std::vector<std::uint32_t> results;
  Address thrown = 1;
  spawn(5, [&] {
    ExecutionContext& c = context();
    VMThread& self = vmThreadAt(c.thread);
    auto size = [&] { sizes.push_back(at<ArrayHeader>(self.stackArray)->length); };
    size();
    for (const char* code : {fixture_recurseDepth, fixture_recurseDepthLarge}) {
      results.push_back(static_cast<std::uint32_t>(callJava(c, addressOf(code), {60}).result));
      results.push_back(static_cast<std::uint32_t>(callJava(c, addressOf(code), {70}).result));
      size();
    }
    thrown = callJava(c, addressOf(fixture_recurseDepth), {0x7fffffff}).thrown;
    size();
    EXPECT_EQ(c.reserveDepth, 0u);
    EXPECT_EQ(c.stackLimit, self.stackBase + kNativeHeadroomBytes);
    EXPECT_EQ(self.stackTop, self.stackArray + kArrayElementsOffset + kMaxStackBytes);
    // The grown stack still serves recursion after the overflow.
    results.push_back(static_cast<std::uint32_t>(callJava(c, addressOf(fixture_recurseDepth), {300}).result));
  });
  runUntilIdle();
  // 60 frames of 52 bytes fit in the first 8988 bytes above the limit, 70 of 236 need
  // several 2048-byte steps; recursion without end stops at the maximum.
  EXPECT_EQ(results, (std::vector<std::uint32_t>{60, 70, 60, 70, 300}));
  EXPECT_EQ(sizes.front(), 22000);
  EXPECT_EQ(sizes[1], 22000);
  EXPECT_GT(sizes[2], 22000);
  EXPECT_EQ(sizes.back(), 32768);
  EXPECT_EQ(thrown, kernelRoot(KernelRoot::kStackOverflowError));
}

TEST_F(ThreadEntriesTest, GrowthUnderAnOuterStretchMovesItsFramesToo) {
  std::uint32_t result = 0;
  std::int32_t size = 0;
  spawn(5, [&] {
    JavaCall call = callJava(context(), addressOf(fixture_recurseInKernel));
    EXPECT_EQ(call.thrown, 0u);
    result = static_cast<std::uint32_t>(call.result);
    size = at<ArrayHeader>(vmThreadAt(context().thread).stackArray)->length;
  });
  runUntilIdle();
  EXPECT_EQ(result, 0x10000u + 200);
  EXPECT_GT(size, 22000);
}

// A record taken and re-entered through the monitor entries while another thread queues
// for it: the owner's inline exits only count down and its last exit hands the record over
// (a waiter of higher priority, which lent it its priority, runs at once; one of equal
// priority after the owner's slice); the new owner then leaves the record inline.
TEST_F(ThreadEntriesTest, ContendedRecordIsHandedOverFromTheEntries) {
  auto enter = [](Address object) {
    EXPECT_EQ(callJava(context(), addressOf(monitorEnter), {object}).thrown, 0u);
  };
  auto exit = [](Address object) {
    EXPECT_EQ(callJava(context(), addressOf(monitorExit), {object}).thrown, 0u);
  };
  struct Case {
    std::int32_t waiterPriority;
    std::vector<const char*> order;
  };
  for (const Case& c : {Case{7, {"owner leaves", "waiter entered", "owner left"}},
                        Case{5, {"owner leaves", "owner left", "waiter entered"}}}) {
    SCOPED_TRACE(c.waiterPriority);
    Address object = newObject();
    Address record = 0;
    Address waiter = 0;
    std::vector<const char*> order;
    spawn(5, [&] {
      Address self = context().thread;
      enter(object);
      enter(object);  // inflates
      record = at<ObjectHeader>(object)->lock;
      enter(object);
      waiter = spawn(c.waiterPriority, [&] {
        enter(object);
        order.push_back("waiter entered");
        EXPECT_EQ(at<LockRecord>(record)->owner, context().thread);
        exit(object);
      });
      threads().sleep(kMs);  // the waiter queues
      EXPECT_EQ(at<LockRecord>(record)->entryQueue, waiter);
      exit(object);
      exit(object);
      EXPECT_EQ(at<LockRecord>(record)->owner, self);
      order.push_back("owner leaves");
      exit(object);
      order.push_back("owner left");
      EXPECT_EQ(vmThreadAt(self).effectivePriority, 5);
      EXPECT_EQ(vmThreadAt(self).heldLocks, 0u);
    });
    runUntilIdle();
    EXPECT_EQ(order, c.order);
    ASSERT_NE(record, 0u);
    EXPECT_EQ(at<ObjectHeader>(object)->lock, record);
    EXPECT_EQ(at<LockRecord>(record)->owner, 0u);
    EXPECT_EQ(at<LockRecord>(record)->flags, 0);
    EXPECT_EQ(vmThreadAt(waiter).heldLocks, 0u);
  }
}

}  // namespace
}  // namespace brevanic::kernel
