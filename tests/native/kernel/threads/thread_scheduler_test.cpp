#include "kernel/threads/thread_scheduler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "kernel/calls/java_throw.h"
#include "platform/clock.h"
#include "thread_world.h"

namespace brevanic::kernel {
namespace {

using testing::ThreadWorld;

using testing::kMs;

ThrowableKind thrownKind(const std::function<void()>& f) {
  try {
    f();
  } catch (const ThrowRequest& request) {
    return request.kind;
  }
  ADD_FAILURE() << "nothing thrown";
  return ThrowableKind::kError;
}

class SchedulerTest : public ThreadWorld {
 protected:
  // A thread that burns time a millisecond at a time, polling like compiled code at a loop
  // back-edge, and notes when it starts running after another thread did.
  std::function<void()> spinner(char name) {
    return [this, name] {
      while (!stop) {
        if (trace.empty() || trace.back().first != name) trace.emplace_back(name, now());
        platform::advance_time_us(kMs);
        threads().pollReschedule();
      }
    };
  }

  bool stop = false;
  std::vector<std::pair<char, std::int64_t>> trace;
};

TEST_F(SchedulerTest, EqualPrioritiesTakeTurnsAfterTenTicks) {
  spawn(5, spinner('a'));
  spawn(5, spinner('b'));
  EXPECT_EQ(threads().runSlice(300), ThreadScheduler::kSliceUsedUp);
  EXPECT_EQ(now(), 300 * kMs);
  // Each gives way at its eleventh tick of 10 ms.
  std::vector<std::pair<char, std::int64_t>> expected{{'a', 0}, {'b', 110 * kMs}, {'a', 220 * kMs}};
  EXPECT_EQ(trace, expected);
  stop = true;
  runUntilIdle();
  EXPECT_EQ(threads().countAliveThreads(), 0);
}

TEST_F(SchedulerTest, HigherPriorityStarvesLowerButNotTheRunLoop) {
  spawn(5, spinner('l'));
  spawn(10, spinner('h'));
  for (int slice = 1; slice <= 3; ++slice) {
    EXPECT_EQ(threads().runSlice(50), ThreadScheduler::kSliceUsedUp);
    EXPECT_EQ(now(), slice * 50 * kMs);
  }
  EXPECT_EQ(trace, (std::vector<std::pair<char, std::int64_t>>{{'h', 0}}));
  stop = true;
  runUntilIdle();
  EXPECT_EQ(threads().countAliveThreads(), 0);
}

// The run loop's own class code (delivering a native event) makes a class thread ready,
// then polls at its ticks: it goes on until it lets class threads run. Before, the ready
// thread took over at the next tick, and a thread that never blocks (a canvas repainting
// from paint) kept the run loop from its next event, or its shutdown, for good.
TEST_F(SchedulerTest, TheRunLoopsOwnClassCodeIsNotOvertaken) {
  spawn(10, [this] {
    for (int i = 0; i < 200; ++i) {
      trace.emplace_back('h', now());
      platform::advance_time_us(kMs);
      threads().pollReschedule();
    }
  });
  for (int i = 0; i < 30; ++i) {
    platform::advance_time_us(kMs);
    threads().pollReschedule();
  }
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(threads().runSlice(50), ThreadScheduler::kSliceUsedUp);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front().second, 30 * kMs);
  EXPECT_EQ(now(), 80 * kMs);
  runUntilIdle();
}

TEST_F(SchedulerTest, RunSliceAnswersTheTimeToTheNextWakeUp) {
  EXPECT_EQ(threads().runSlice(0), ThreadScheduler::kNoTimer);
  Address sleeper = spawn(5, [this] { threads().sleep(250 * kMs); });
  EXPECT_EQ(threads().runSlice(0), 250);
  platform::advance_time_us(100 * kMs);
  EXPECT_EQ(threads().runSlice(20), 150);  // nothing ran: the run loop's own timer is dropped
  platform::advance_time_us(150 * kMs);
  EXPECT_EQ(threads().runSlice(0), ThreadScheduler::kNoTimer);
  EXPECT_FALSE(ThreadScheduler::isAlive(sleeper));
  EXPECT_EQ(threads().runSliceFromNative(0), ThreadScheduler::kLastThreadEnded);
}

// A service thread that waits for work (serving) does not keep the class side alive; while
// it works it counts like any other.
// A thread may keep the VM thread waiting on a socket only while nobody else wants it:
// another ready thread, the flag of a tick due or a sleeper's wake-up ends the quiet time.
TEST_F(SchedulerTest, QuietTimeEndsWhereAnotherThreadWantsToRun) {
  std::vector<std::int64_t> seen;
  auto measure = [this, &seen] { seen.push_back(threads().quietMicros(2 * kMs)); };
  spawn(5, measure);
  threads().runSlice(0);
  spawn(5, measure);
  spawn(5, [] {});
  threads().runSlice(0);
  spawn(5, [this] { threads().sleep(2 * kMs); });
  threads().runSlice(0);
  platform::advance_time_us(kMs / 2);
  spawn(5, measure);
  threads().runSlice(0);
  platform::advance_time_us(2 * kMs);
  runUntilIdle();
  spawn(5, measure);
  threads().runSlice(1);  // the run loop's own slice ends in a millisecond
  spawn(5, [this, measure] {
    brevanic_pollBlock.rescheduleFlag.store(1);
    measure();
    threads().pollReschedule();
  });
  threads().runSlice(0);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{2 * kMs, 0, 3 * kMs / 2, kMs, 0}));
  runUntilIdle();
}

TEST_F(SchedulerTest, TheClassSideEndsWithoutWaitingForServingThreads) {
  auto serve = [this](bool serving) { threads().setServing(threads().currentThread(), serving); };
  spawn(5, [this, serve] {
    serve(true);
    threads().sleep(20 * kMs);  // waiting for work
    serve(false);
    threads().sleep(20 * kMs);  // doing it
    serve(true);
    threads().sleep(1000 * kMs);
  });
  spawn(5, [this] { threads().sleep(30 * kMs); });
  EXPECT_EQ(threads().runSliceFromNative(0), 20);
  platform::advance_time_us(20 * kMs);
  EXPECT_EQ(threads().runSliceFromNative(0), 10);
  platform::advance_time_us(10 * kMs);
  EXPECT_EQ(threads().runSliceFromNative(0), 10) << "the other thread ended, this one works";
  platform::advance_time_us(10 * kMs);
  EXPECT_EQ(threads().runSliceFromNative(0), ThreadScheduler::kLastThreadEnded);
  EXPECT_EQ(threads().countAliveThreads(), 1);
  platform::advance_time_us(1000 * kMs);
  runUntilIdle();
}

TEST_F(SchedulerTest, WakeNativeEndsTheSliceEarly) {
  spawn(5, [this] {
    threads().wakeNative();
    spinner('w')();
  });
  EXPECT_EQ(threads().runSlice(100), ThreadScheduler::kReturnedEarly);
  EXPECT_EQ(threads().runSliceFromNative(100), ThreadScheduler::kSliceUsedUp);
  stop = true;
  runUntilIdle();
}

TEST_F(SchedulerTest, RunSliceOnlyOnTheNativeThreadWithinRange) {
  EXPECT_EQ(thrownKind([this] { threads().runSlice(ThreadScheduler::kMaxSliceMillis + 1); }),
            ThrowableKind::kRuntimeException);
  ThrowableKind fromClassThread = ThrowableKind::kError;
  spawn(5, [&] { fromClassThread = thrownKind([this] { threads().runSlice(1); }); });
  runUntilIdle();
  EXPECT_EQ(fromClassThread, ThrowableKind::kRuntimeException);
}

TEST_F(SchedulerTest, SleepAndInterrupt) {
  std::vector<std::string> events;
  Address sleeper = spawn(5, [&] {
    EXPECT_EQ(threads().sleep(30 * kMs), 0);
    events.push_back("woke at " + std::to_string(now() / kMs));
    EXPECT_EQ(threads().sleep(1000 * kMs), 0);
    events.push_back("interrupted at " + std::to_string(now() / kMs));
    // The flag stays until asked: a sleep on an interrupted thread returns at once.
    EXPECT_EQ(threads().sleep(1000 * kMs), 1);
    EXPECT_TRUE(threads().interrupted());
    EXPECT_FALSE(threads().interrupted());
  });
  EXPECT_EQ(threads().runSlice(0), 30);
  platform::advance_time_us(30 * kMs);
  EXPECT_EQ(threads().runSlice(0), 1000);
  platform::advance_time_us(5 * kMs);
  threads().interrupt(sleeper);
  runUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"woke at 30", "interrupted at 35"}));
}

TEST_F(SchedulerTest, HugeTimeOutsNeverWrapIntoThePast) {
  const std::int64_t timeOuts[] = {std::numeric_limits<std::int64_t>::max(),
                                   9223372036854775LL * 1000};
  platform::advance_time_us(kMs);  // any clock reading above 0 overflows the sum
  for (std::int64_t timeOut : timeOuts) {
    bool woke = false;
    Address sleeper = spawn(5, [&] {
      threads().sleep(timeOut);
      woke = true;
    });
    EXPECT_EQ(threads().runSlice(0), ThreadScheduler::kNoTimer);
    platform::advance_time_us(3600 * 1000 * kMs);
    EXPECT_EQ(threads().runSlice(0), ThreadScheduler::kNoTimer);
    EXPECT_FALSE(woke);
    threads().interrupt(sleeper);
    runUntilIdle();
    EXPECT_TRUE(woke);
  }
}

TEST_F(SchedulerTest, PriorityChangesReorderReadyThreads) {
  std::string order;
  Address low = newThread(3);
  start(low, [&] { order += 'l'; });
  spawn(5, [&] {
    order += 'm';
    threads().changePriority(low, 8);  // now above the running thread: it runs at once
    order += 'm';
  });
  runUntilIdle();
  EXPECT_EQ(order, "mlm");
  EXPECT_EQ(thrownKind([&] { threads().setThreadPriority(low, 11); }),
            ThrowableKind::kIllegalArgumentException);
  EXPECT_EQ(thrownKind([&] { threads().setThreadPriority(low, 0); }),
            ThrowableKind::kIllegalArgumentException);
}

// A thread running a suite's code comes after every thread running the platform's, whatever
// their priorities: a platform thread that called into a suite after 200 ms of its own run
// time (a callback that never returns keeps the platform's place no longer), a thread the
// suite's code made at once; the Java priority stays what was given.
TEST_F(SchedulerTest, SuiteCodeRunsAfterThePlatformsThreads) {
  Address child = 0;
  spawn(5, [&] {
    threads().setCurrentTask(0, true);
    child = newThread(10);
    start(child, spinner('c'));
    spinner('s')();
  });
  spawn(1, spinner('p'));
  EXPECT_EQ(threads().runSlice(500), ThreadScheduler::kSliceUsedUp);
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0], std::make_pair('s', std::int64_t{0}));
  EXPECT_EQ(trace[1].first, 'p');
  EXPECT_GE(trace[1].second, 200 * kMs);
  EXPECT_LE(trace[1].second, 210 * kMs);
  EXPECT_EQ(ThreadScheduler::javaPriority(child), 10);
  EXPECT_EQ(vmThreadAt(child).basePriority, 10 - kSuiteDrop);
  stop = true;
  runUntilIdle();
}

TEST_F(SchedulerTest, AThreadStartsOnlyOnce) {
  Address thread = spawn(5, [] {});
  EXPECT_EQ(thrownKind([&] { start(thread, [] {}); }),
            ThrowableKind::kIllegalThreadStateException);
  runUntilIdle();
  EXPECT_EQ(thrownKind([&] { start(thread, [] {}); }),
            ThrowableKind::kIllegalThreadStateException);
}

class FullTableTest : public ThreadWorld {
 protected:
  FullTableTest() : ThreadWorld(2 * 1024 * 1024) {}
};

TEST_F(FullTableTest, TheSixtyFifthThreadFailsAndEndedThreadsFreeTheirSlots) {
  int ran = 0;
  for (int i = 0; i < ThreadScheduler::kThreadTableSize; ++i) spawn(5, [&] { ++ran; });
  EXPECT_EQ(threads().countAliveThreads(), 64);
  Address extra = threads().newThreadRecord();
  threads().initialize(extra, newObject(), 0);
  EXPECT_EQ(thrownKind([&] { threads().startChecked(extra); }), ThrowableKind::kError);
  EXPECT_EQ(threads().runSliceFromNative(0), ThreadScheduler::kLastThreadEnded);
  EXPECT_EQ(ran, 64);
  EXPECT_EQ(threads().startChecked(extra), 1);
  // A thread without a thread object is not registered.
  EXPECT_EQ(threads().startChecked(threads().newThreadRecord()), 0);
}

}  // namespace
}  // namespace brevanic::kernel
