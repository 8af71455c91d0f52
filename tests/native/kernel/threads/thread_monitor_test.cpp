/*
 * Exercises the kernel's monitors, with their wait, notify and join, on simulated threads and a
 * simulated clock. Test bodies spawn threads at chosen priorities and then drive them with
 * runSlice or runUntilIdle, so a thread's code runs during those calls and not at the spawn. A
 * runSlice(0) between two spawns therefore fixes the order in which threads reach a lock or a
 * wait. Threads report through captured variables or the shared event list, which are compared
 * once the scheduler hands control back. Times are in microseconds except for join and the
 * scheduler's slices, which take milliseconds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/calls/exception_support.h"
#include "kernel/calls/java_throw.h"
#include "kernel/classes/class_records.h"
#include "kernel/threads/monitor.h"
#include "layout/lock_record.h"
#include "platform/clock.h"
#include "thread_world.h"

namespace brevanic::kernel {
namespace {

using testing::ThreadWorld;

using testing::kMs;

class MonitorThreadTest : public ThreadWorld {
 protected:
  void SetUp() override {
    ThreadWorld::SetUp();
    object = newObject();
  }

  static void enter(Address o) { monitorEnter(context(), o); }
  static void exit(Address o) { monitorExit(context(), o); }
  // A time-out of 0 waits without limit. The answer is 1 when the thread was already interrupted
  // on entry, and 0 after a notify or a time-out.
  static std::int32_t wait(Address o, std::int64_t micros, bool interruptible = true) {
    return monitorWait(context(), lockRecordOf(o, true), micros, interruptible);
  }
  static void notify(Address o) { monitorNotify(context(), lockRecordOf(o, true)); }
  static void notifyAll(Address o) { monitorNotifyAll(context(), lockRecordOf(o, true)); }
  static std::int32_t priority(Address thread) { return vmThreadAt(thread).effectivePriority; }
  Address recordOf(Address o) { return lockRecordOf(o, false); }

  // Compares the exact class of the raised object, so a subclass would answer false. An exception
  // of another C++ type is not caught here and fails the test.
  bool throwsIllegalState(const std::function<void()>& f) {
    try {
      f();
    } catch (const JavaThrow& raised) {
      return classOf(raised.throwable) == w.classes.illegalMonitorStateException;
    }
    return false;
  }

  // Burns `ms` milliseconds polling like compiled code.
  void spin(int ms) {
    // Simulated time moves by one millisecond per pass, and the poll after it is the point where
    // another thread may take over.
    for (int i = 0; i < ms; ++i) {
      platform::advance_time_us(kMs);
      threads().pollReschedule();
    }
  }

  Address object = 0;
  std::vector<std::string> events;
};

TEST_F(MonitorThreadTest, CriticalSectionsWithSwitchPointsStayExclusive) {
  int inside = 0;
  int counter = 0;
  int overlaps = 0;
  constexpr int kRounds = 40;
  const std::int32_t priorities[] = {3, 5, 5, 7, 9};
  for (int n = 0; n < 5; ++n) {
    spawn(priorities[n], [&, n] {
      for (int round = 0; round < kRounds; ++round) {
        enter(object);
        // With exclusion intact the count is 0 before a thread enters, so anything but 1 here
        // means two threads are in the section together.
        if (++inside != 1) ++overlaps;
        int seen = counter;
        // Every kind of switch point between the read and the write.
        switch ((round + n) % 4) {
          // Adding n puts neighbouring threads in different cases in the same round: in round 0
          // threads 0 to 4 yield, sleep, spin, wait and yield.
          case 0: threads().yield(); break;
          case 1: threads().sleep(kMs); break;
          // Twelve milliseconds outlast one 10 ms scheduler tick, so a tick falls inside the
          // critical section.
          case 2: spin(12); break;
          case 3:
            // Re-entry, then a wait that gives the lock away and takes it back.
            enter(object);
            // The wait lets others in rightfully, so this thread must not count as inside
            // meanwhile, or they would be reported as overlaps.
            --inside;
            wait(object, 2 * kMs);
            if (++inside != 1) ++overlaps;
            // Others may have raised the counter during the wait. Writing back the value read
            // before it would lose their updates.
            seen = counter;
            exit(object);
            break;
        }
        counter = seen + 1;
        --inside;
        exit(object);
        if (round % 3 == 0) threads().sleep(kMs);
      }
    });
  }
  runUntilIdle();
  EXPECT_EQ(overlaps, 0);
  // Five threads add 40 each, so 200. A thread let in between another's read and write would make
  // an update vanish and leave the sum short.
  EXPECT_EQ(counter, 5 * kRounds);
  EXPECT_EQ(threads().countAliveThreads(), 0);
  EXPECT_FALSE(isHeldByCurrentThread(context(), object));
}

TEST_F(MonitorThreadTest, InterruptWhileTakingTheLockBackKeepsExclusion) {
  bool notifierInside = false;
  Address waiter = spawn(5, [&] {
    enter(object);
    // The notify reached this thread before the interrupt did, so the wait ends as notified and
    // answers 0.
    EXPECT_EQ(wait(object, 0), 0);
    events.push_back(notifierInside ? "waiter back while notifier inside" : "waiter back");
    exit(object);
  });
  threads().runSlice(0);
  spawn(5, [&] {
    enter(object);
    notifierInside = true;
    notify(object);
    threads().sleep(10 * kMs);  // the waiter runs and waits to enter again
    notifierInside = false;
    events.push_back("notifier out");
    exit(object);
  });
  // The waiter has been notified but is blocked on the lock, so the next timed event is the
  // notifier's wake-up in 10 ms.
  EXPECT_EQ(threads().runSlice(0), 10);
  // The interrupt must not carry the waiter past the lock that the sleeping notifier still holds;
  // it just leaves the flag set.
  threads().interrupt(waiter);
  runUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"notifier out", "waiter back"}));
  EXPECT_EQ(vmThreadAt(waiter).interrupted, 1);
}

TEST_F(MonitorThreadTest, PriorityInheritanceLetsTheOwnerOvertakeTheMiddle) {
  bool stop = false;
  Address low = spawn(2, [&] {
    enter(object);
    events.push_back("low in");
    spin(30);
    events.push_back("low out at " + std::to_string(priority(threads().currentThread())));
    exit(object);
    events.push_back("low after at " + std::to_string(priority(threads().currentThread())));
  });
  EXPECT_EQ(threads().runSlice(5), ThreadScheduler::kSliceUsedUp);  // low holds the lock
  // Without inheritance this thread at 5 would keep low at 2 from running, and high would wait for
  // the lock as long as middle spins.
  spawn(5, [&] {
    events.push_back("middle runs");
    while (!stop) spin(1);
  });
  spawn(8, [&] {
    enter(object);
    events.push_back("high in");
    exit(object);
  });
  // High blocks first and lends its 8 to low, which spins its remaining 25 ms ahead of middle. The
  // exit takes the loan back, high enters and ends, and middle uses up the slice. Low is back at 2
  // and cannot log its last event until middle stops.
  threads().runSlice(100);
  EXPECT_EQ(events, (std::vector<std::string>{"low in", "low out at 8", "high in", "middle runs"}));
  EXPECT_EQ(priority(low), 2);
  stop = true;
  runUntilIdle();
  EXPECT_EQ(events.back(), "low after at 2");
}

TEST_F(MonitorThreadTest, InheritanceFollowsChainsAndUnwindsStepByStep) {
  Address x = object;
  Address y = newObject();
  std::vector<std::int32_t> seen;
  Address a = spawn(2, [&] {
    enter(x);
    // Sleeping keeps the lock, so x stays held while the other two threads queue up behind it.
    threads().sleep(100 * kMs);
    seen.push_back(priority(threads().currentThread()));
    exit(x);
  });
  threads().runSlice(0);
  Address b = spawn(4, [&] {
    enter(y);
    enter(x);
    exit(x);
    seen.push_back(priority(threads().currentThread()));
    exit(y);
    seen.push_back(priority(threads().currentThread()));
  });
  threads().runSlice(0);
  EXPECT_EQ(priority(a), 4);
  spawn(8, [&] {
    enter(y);
    exit(y);
  });
  threads().runSlice(0);
  // The third thread waits for y, not x, yet its 8 passes through b to a, because b is itself
  // blocked on x.
  EXPECT_EQ(priority(a), 8);
  EXPECT_EQ(priority(b), 8);
  runUntilIdle();
  // a lent 8 while c waited behind b; b kept 8 until it let go of y.
  EXPECT_EQ(seen, (std::vector<std::int32_t>{8, 8, 4}));
  EXPECT_EQ(priority(a), 2);
}

TEST_F(MonitorThreadTest, WaitTimesOutHoldingTheLockAgain) {
  spawn(5, [&] {
    enter(object);
    enter(object);
    EXPECT_EQ(wait(object, 50 * kMs), 0);
    events.push_back("back at " + std::to_string(now() / kMs));
    EXPECT_EQ(at<LockRecord>(recordOf(object))->waitSet, 0u);
    // Two entries read as a recursion of 1. The wait gave up both and must restore both, or the
    // second exit below would throw.
    EXPECT_EQ(at<LockRecord>(recordOf(object))->recursion, 1);
    exit(object);
    exit(object);
    EXPECT_FALSE(isHeldByCurrentThread(context(), object));
  });
  EXPECT_EQ(threads().runSlice(0), 50);
  platform::advance_time_us(50 * kMs);
  runUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"back at 50"}));
}

TEST_F(MonitorThreadTest, NotifyWakesByPriorityAndOwnershipIsChecked) {
  for (std::int32_t p : {3, 7, 5}) {
    spawn(p, [&, p] {
      enter(object);
      wait(object, 0);
      events.push_back(std::to_string(p));
      exit(object);
    });
  }
  threads().runSlice(0);
  // The test's own thread takes the monitor, since notify demands ownership. The woken thread can
  // enter only after the exit.
  enter(object);
  notify(object);
  exit(object);
  threads().runSlice(0);
  enter(object);
  notifyAll(object);
  notify(object);  // empty wait set: nothing
  exit(object);
  threads().runSlice(0);
  EXPECT_EQ(events, (std::vector<std::string>{"7", "5", "3"}));

  // Nobody holds the lock now, so these four calls must be refused.
  EXPECT_TRUE(throwsIllegalState([&] { wait(object, 0); }));
  EXPECT_TRUE(throwsIllegalState([&] { notify(object); }));
  EXPECT_TRUE(throwsIllegalState([&] { notifyAll(object); }));
  EXPECT_TRUE(throwsIllegalState([&] { exit(object); }));
  enter(object);
  vmThreadAt(threads().currentThread()).interrupted = 1;
  EXPECT_EQ(wait(object, 0), 1);  // interrupted already: nothing released
  EXPECT_TRUE(isHeldByCurrentThread(context(), object));
  exit(object);
}

TEST_F(MonitorThreadTest, JoinWaitsForTheEndOrTheTimeOut) {
  Address sleeper = spawn(5, [&] { threads().sleep(30 * kMs); });
  spawn(6, [&] {
    // The sleeper ends at 30 ms, so a 10 ms limit runs out first. Zero for both arguments below
    // means no limit, and joining an ended thread returns without time passing.
    threads().join(sleeper, 10, 0);
    events.push_back("gave up at " + std::to_string(now() / kMs));
    threads().join(sleeper, 0, 0);
    events.push_back("joined at " + std::to_string(now() / kMs));
    threads().join(sleeper, 0, 0);
    events.push_back("again at " + std::to_string(now() / kMs));
  });
  runUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"gave up at 10", "joined at 30", "again at 30"}));
  Address unstarted = threads().newThreadRecord();
  threads().initialize(unstarted, newObject(), 0);
  threads().join(unstarted, 0, 0);  // returns at once
  // Arguments are checked even though this thread is not alive. Milliseconds may not be negative,
  // and nanoseconds must lie from 0 to 999999.
  for (auto [ms, ns] : {std::pair<std::int64_t, std::int32_t>{-1, 0}, {0, -1}, {0, 1000000}}) {
    try {
      threads().join(unstarted, ms, ns);
      ADD_FAILURE() << ms << " " << ns;
    } catch (const ThrowRequest& request) {
      EXPECT_EQ(request.kind, ThrowableKind::kIllegalArgumentException);
    }
  }
}

}  // namespace
}  // namespace brevanic::kernel
