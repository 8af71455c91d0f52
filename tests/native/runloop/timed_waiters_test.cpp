// Native timed waiters: deadlines, signals from another thread, parked records and poll
// callbacks that leave the list.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runloop/timed_waiters.h"

namespace brevanic::runloop {
namespace {

// A fixed start time that the tests pass to run themselves, so no test sleeps and deadlines come
// out exact.
constexpr int64_t kNow = 1'700'000'000'000;

// What one record's callback saw and how it should answer. The list pointer must be set before the
// first pass, because pollProbe reads through it.
struct Probe {
  int polls = 0;
  int32_t leave = 0;
  int32_t statusSeen = 0;
  CompletionBlock* currentSeen = nullptr;
  TimedWaiterList* list = nullptr;
};

// Copies the status and the list's current block while the callback runs, since current() is null
// again once the pass is over. A nonzero leave takes the record off the list.
int32_t pollProbe(TimedWaiter& record, void* data) {
  auto& probe = *static_cast<Probe*>(data);
  ++probe.polls;
  probe.statusSeen = record.completion.status.load();
  probe.currentSeen = probe.list->current();
  return probe.leave;
}

TEST(TimedWaitersTest, NearestDeadlineBoundsTheSleepAndReachedDeadlinesTimeOut) {
  TimedWaiterList list;
  TimedWaiter near, far;
  Probe nearProbe{.list = &list}, farProbe{.list = &list};
  list.add(near, pollProbe, &nearProbe).relativeTimeoutMs = 10;
  list.add(far, pollProbe, &farProbe).relativeTimeoutMs = 30;

  // The first pass turns the relative timeouts into deadlines at kNow + 10 and kNow + 30, and
  // answers the time to the nearer one.
  EXPECT_EQ(list.run(kNow), 10);
  EXPECT_EQ(near.deadlineMs, kNow + 10);
  EXPECT_EQ(nearProbe.statusSeen, kWaiting);
  EXPECT_EQ(nearProbe.currentSeen, &near.completion);
  EXPECT_EQ(list.current(), nullptr);

  // The near deadline is reached exactly, which already counts as timed out. It is cleared to 0,
  // so only the far one bounds the sleep: 30 - 10 = 20.
  EXPECT_EQ(list.run(kNow + 10), 20);
  EXPECT_EQ(nearProbe.statusSeen, kTimedOut);
  EXPECT_EQ(near.deadlineMs, 0);
  EXPECT_EQ(farProbe.statusSeen, kWaiting);
  EXPECT_EQ(list.run(kNow + 45), TimedWaiterList::kNoDeadline);
  EXPECT_EQ(farProbe.statusSeen, kTimedOut);
  // A timed-out record stays linked as long as its callback answers 0, so near is polled in all
  // three passes.
  EXPECT_EQ(nearProbe.polls, 3);
}

TEST(TimedWaitersTest, SignalFromAnotherThreadIsSeenByTheNextPass) {
  TimedWaiterList list;
  TimedWaiter record;
  Probe probe{.list = &list};
  CompletionBlock& block = list.add(record, pollProbe, &probe);
  block.relativeTimeoutMs = 1000;
  // Joined before the pass, so the flag is certain to be set when run looks at it.
  std::thread([&block] { OPL_os_flagSignalled(block); }).join();
  // The flag is turned into the status before the deadline is looked at.
  EXPECT_EQ(list.run(kNow + 5000), 1000);
  EXPECT_EQ(probe.statusSeen, kSignalled);
  // The pass takes the flag as it sets the status, so one signal is not counted again.
  EXPECT_EQ(block.signalled.load(), 0);

  // A flag set while the pass runs makes the idle step answer 0: look again at once.
  TimedWaiter other;
  list.add(other, [](TimedWaiter&, void* data) -> int32_t {
    OPL_os_flagSignalled(*static_cast<CompletionBlock*>(data));
    return 0;
  }, &block);
  EXPECT_EQ(list.run(kNow), 0);
}

TEST(TimedWaitersTest, ParkedRecordIsPassedOver) {
  TimedWaiterList list;
  TimedWaiter record;
  Probe probe{.list = &list};
  list.add(record, pollProbe, &probe).status = kParked;
  EXPECT_EQ(list.run(kNow), TimedWaiterList::kNoDeadline);
  EXPECT_EQ(probe.polls, 0);
}

// Tries the first, middle and last record as the one that leaves during the pass. Its neighbours
// must still be polled in both passes, while it is polled in the first only.
TEST(TimedWaitersTest, NonzeroAnswerRemovesExactlyItsOwnRecord) {
  for (int leaving = 0; leaving < 3; ++leaving) {
    SCOPED_TRACE(leaving);
    TimedWaiterList list;
    TimedWaiter records[3];
    Probe probes[3];
    for (int i = 0; i < 3; ++i) {
      probes[i].list = &list;
      probes[i].leave = i == leaving ? 1 : 0;
      list.add(records[i], pollProbe, &probes[i]);
    }
    list.run(kNow);
    list.run(kNow);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(probes[i].polls, i == leaving ? 1 : 2);
  }
}

TEST(TimedWaitersTest, AddingTwiceKeepsOneLinkAndRemoveIsSafeForStrangers) {
  TimedWaiterList list;
  TimedWaiter record, stranger;
  Probe probe{.list = &list};
  list.add(record, pollProbe, &probe);
  list.add(record, pollProbe, &probe).relativeTimeoutMs = 7;
  list.remove(stranger);
  EXPECT_EQ(list.run(kNow), 7);
  EXPECT_EQ(probe.polls, 1);
  // One remove must empty the list; a second link left by the repeated add would show here.
  list.remove(record);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace brevanic::runloop
