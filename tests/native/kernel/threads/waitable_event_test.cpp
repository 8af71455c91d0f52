#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "kernel/calls/java_throw.h"
#include "kernel/threads/waitable_event.h"
#include "layout/vm_thread.h"
#include "platform/event.h"
#include "thread_world.h"

namespace brevanic::kernel {
namespace {

using testing::ThreadWorld;

using testing::kMs;

class WaitableEventTest : public ThreadWorld {
 protected:
  void SetUp() override {
    ThreadWorld::SetUp();
    event = newWaitableEvent();
    ThreadScheduler::setRunLoopWakeup(&wakeup);
  }
  void TearDown() override {
    ThreadScheduler::setRunLoopWakeup(nullptr);
    ThreadWorld::TearDown();
  }

  // The run loop's part while other OS threads signal: runs a slice, then sleeps on the run
  // loop's wake-up as the real loop does, until `done`. A slice delivers every signal queued
  // before it began and runs the waiters until none is ready, so when `seen()` is then
  // short of what `sent` counted before the slice, a wake-up was lost. Nothing here is timed:
  // a loaded machine makes the storm slower, never a failure.
  template <typename Seen>
  void runUntil(const std::atomic<bool>& done, const std::atomic<std::int32_t>& sent, Seen seen) {
    while (true) {
      const std::int32_t before = sent.load(std::memory_order_acquire);
      threads().runSlice(0);
      if (done.load(std::memory_order_acquire)) break;
      if (seen() < before) {
        ADD_FAILURE() << "a wake-up was lost: " << seen() << " of " << before << " signals seen";
        break;
      }
      wakeup.wait();
    }
  }

  Address event = 0;
  // Set by every signal from another thread; outlives the signallers.
  platform::Event wakeup{platform::Event::Reset::automatic};
};

TEST_F(WaitableEventTest, TimeOutExpiresUnsignalled) {
  std::int32_t answer = -1;
  std::int64_t waited = 0;
  spawn(5, [&] {
    std::int64_t start = now();
    answer = waitFor(event, 7 * kMs);
    waited = now() - start;
  });
  runUntilIdle();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(waited, 7 * kMs);
  EXPECT_EQ(waitableEventAt(event).signalled, 0);
  EXPECT_EQ(waitableEventAt(event).inPendingList, 0);
}

TEST_F(WaitableEventTest, SignalBeforeWaitCountsOnce) {
  signal(event);
  signal(event);
  std::int32_t first = -1, second = -1;
  std::int64_t start = now(), firstAt = -1;
  spawn(5, [&] {
    first = waitFor(event, 5 * kMs);
    firstAt = now();
    second = waitFor(event, 5 * kMs);
  });
  runUntilIdle();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(firstAt, start);
  EXPECT_EQ(second, 0);
}

TEST_F(WaitableEventTest, SignalWakesWaiterAtNextTickWithBothResults) {
  std::int32_t answer = -1, a = 0, b = 0;
  spawn(5, [&] {
    answer = waitForever(event);
    a = waitableEventAt(event).resultA;
    b = waitableEventAt(event).resultB;
  });
  threads().runSlice(0);
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(waitableEventAt(event).inPendingList, 1);
  signalWithValueA(event, -17);
  signalWithValue(event, 0x12345678);
  threads().runSlice(0);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(a, -17);
  EXPECT_EQ(b, 0x12345678);
  EXPECT_EQ(waitableEventAt(event).inPendingList, 0);
}

TEST_F(WaitableEventTest, SecondWaiterIsAnError) {
  bool refused = false;
  spawn(5, [&] { waitFor(event, 10 * kMs); });
  spawn(5, [&] {
    try {
      waitFor(event, 10 * kMs);
    } catch (const ThrowRequest& request) {
      refused = request.kind == ThrowableKind::kError;
    }
  });
  runUntilIdle();
  EXPECT_TRUE(refused);
}

TEST_F(WaitableEventTest, ForeignSignalWakesOnlyItsWaiter) {
  Address other = newWaitableEvent();
  std::atomic<bool> done{false};
  std::int32_t mine = -1, theirs = -1, value = 0;
  spawn(5, [&] { theirs = waitFor(other, 50 * kMs); });
  spawn(5, [&] {
    mine = waitForever(event);
    value = waitableEventAt(event).resultA;
    done.store(true, std::memory_order_release);
  });
  threads().runSlice(0);
  std::atomic<std::int32_t> sent{0};
  std::thread signaller([&] {
    signalFromAnyThread(event, ResultWord::kA, 99);
    sent.store(1, std::memory_order_release);
  });
  runUntil(done, sent, [&] { return mine == 1 ? 1 : 0; });
  signaller.join();
  EXPECT_EQ(mine, 1);
  EXPECT_EQ(value, 99);
  EXPECT_EQ(theirs, -1);
  runUntilIdle();
  EXPECT_EQ(theirs, 0);
}

// Each signal waits for the waiter to see the one before: a single lost wake-up stalls it.
TEST_F(WaitableEventTest, HandOverStormFromAnotherThreadLosesNoWakeUp) {
  constexpr std::int32_t kSignals = 100000;
  std::atomic<std::int32_t> sent{0}, seen{0};
  std::atomic<bool> done{false};
  std::int32_t wrongResults = 0;
  spawn(5, [&] {
    for (std::int32_t i = 1; i <= kSignals; ++i) {
      waitForever(event);
      if (waitableEventAt(event).resultB != i) ++wrongResults;
      seen.store(i, std::memory_order_release);
      seen.notify_one();
    }
    done.store(true, std::memory_order_release);
  });
  std::thread signaller([&] {
    for (std::int32_t i = 1; i <= kSignals; ++i) {
      signalFromAnyThread(event, ResultWord::kB, i);
      sent.store(i, std::memory_order_release);
      for (std::int32_t got = seen.load(std::memory_order_acquire); got < i;
           got = seen.load(std::memory_order_acquire)) {
        seen.wait(got, std::memory_order_acquire);
      }
    }
  });
  runUntil(done, sent, [&] { return seen.load(std::memory_order_acquire); });
  if (!done.load()) {  // let the signaller end after a failure
    seen.store(kSignals, std::memory_order_release);
    seen.notify_one();
  }
  signaller.join();
  EXPECT_EQ(seen.load(), kSignals);
  EXPECT_EQ(wrongResults, 0);
}

// A flood that does not wait: signals merge, results only move forward, the last one arrives.
TEST_F(WaitableEventTest, FloodFromAnotherThreadDeliversTheLastResult) {
  constexpr std::int32_t kSignals = 100000;
  std::atomic<bool> done{false};
  std::int32_t backwards = 0, last = 0;
  spawn(5, [&] {
    while (last != kSignals) {
      waitForever(event);
      std::int32_t value = waitableEventAt(event).resultB;
      if (value < last) ++backwards;
      last = value;
    }
    done.store(true, std::memory_order_release);
  });
  std::atomic<std::int32_t> sent{0};
  std::thread signaller([&] {
    for (std::int32_t i = 1; i <= kSignals; ++i) {
      signalFromAnyThread(event, ResultWord::kB, i);
      sent.store(i, std::memory_order_release);
    }
  });
  runUntil(done, sent, [&] { return last; });
  signaller.join();
  EXPECT_EQ(last, kSignals);
  EXPECT_EQ(backwards, 0);
}

}  // namespace
}  // namespace brevanic::kernel
