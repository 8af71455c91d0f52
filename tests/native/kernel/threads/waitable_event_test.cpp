#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "kernel/calls/java_throw.h"
#include "kernel/threads/waitable_event.h"
#include "layout/vm_thread.h"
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
  }

  // The run loop's part while another OS thread signals: slices until `done`, with a
  // wall-clock guard so that a lost wake-up fails instead of hanging.
  void runUntil(const std::atomic<bool>& done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done.load(std::memory_order_acquire)) {
      threads().runSlice(0);
      if (std::chrono::steady_clock::now() > limit) {
        ADD_FAILURE() << "a wake-up was lost";
        return;
      }
      std::this_thread::yield();
    }
  }

  Address event = 0;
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
  std::thread signaller([&] { signalFromAnyThread(event, ResultWord::kA, 99); });
  runUntil(done);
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
  std::atomic<std::int32_t> seen{0};
  std::atomic<bool> done{false};
  std::int32_t wrongResults = 0;
  spawn(5, [&] {
    for (std::int32_t i = 1; i <= kSignals; ++i) {
      waitForever(event);
      if (waitableEventAt(event).resultB != i) ++wrongResults;
      seen.store(i, std::memory_order_release);
    }
    done.store(true, std::memory_order_release);
  });
  std::thread signaller([&] {
    for (std::int32_t i = 1; i <= kSignals; ++i) {
      signalFromAnyThread(event, ResultWord::kB, i);
      while (seen.load(std::memory_order_acquire) < i && !done.load(std::memory_order_acquire)) {
        std::this_thread::yield();
      }
    }
  });
  runUntil(done);
  if (!done.load()) seen.store(kSignals);  // let the signaller end after a failure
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
  std::thread signaller([&] {
    for (std::int32_t i = 1; i <= kSignals; ++i) signalFromAnyThread(event, ResultWord::kB, i);
  });
  runUntil(done);
  signaller.join();
  EXPECT_EQ(last, kSignals);
  EXPECT_EQ(backwards, 0);
}

}  // namespace
}  // namespace brevanic::kernel
