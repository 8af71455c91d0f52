// Events: reset rules, waking across OS threads without losing a signal, and time-outs
// that follow manual time.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/alarm.h"
#include "platform/clock.h"
#include "platform/event.h"

namespace brevanic::platform {
namespace {

// Long enough never to expire on a loaded machine; a wait that needs it has failed.
constexpr int32_t kSafetyMs = 30'000;

void wait_until_alarms(int count) {
  while (scheduled_alarm_count() != count)
    std::this_thread::yield();
}

class EventTest : public ::testing::Test {
 protected:
  void TearDown() override { reset_clock_adjustments(); }
};

TEST_F(EventTest, AutomaticEventCountsSeveralSetsAsOne) {
  Event event(Event::Reset::automatic);
  EXPECT_FALSE(event.wait_for(0));
  event.set();
  event.set();
  EXPECT_TRUE(event.wait_for(0));
  EXPECT_FALSE(event.wait_for(0));
  Event initially(Event::Reset::automatic, true);
  EXPECT_TRUE(initially.wait_for(0));
  EXPECT_FALSE(initially.wait_for(0));
}

TEST_F(EventTest, ManualEventStaysSetAndReleasesEveryWaiter) {
  Event event(Event::Reset::manual);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&] {
      event.wait();
      released.fetch_add(1);
    });
  event.set();
  for (std::thread& waiter : waiters)
    waiter.join();
  EXPECT_EQ(released.load(), 3);
  EXPECT_TRUE(event.wait_for(0));
  event.reset();
  EXPECT_FALSE(event.wait_for(0));
}

// Each round the producer writes a plain value and sets the event once the consumer has
// taken the previous round; the consumer must wake for every round and see its value.
TEST_F(EventTest, HundredThousandSignalsFromAnotherThreadLoseNoWakeUp) {
  constexpr int kRounds = 100'000;
  Event ready(Event::Reset::automatic);
  std::atomic<int> taken{0};
  std::atomic<bool> gave_up{false};
  int value = 0;
  std::thread producer([&] {
    for (int i = 1; i <= kRounds; ++i) {
      value = i;
      ready.set();
      while (taken.load(std::memory_order_acquire) != i && !gave_up.load())
        std::this_thread::yield();
    }
  });
  int woken = 0, mismatches = 0;
  for (int i = 1; i <= kRounds; ++i) {
    if (!ready.wait_for(kSafetyMs))
      break;
    ++woken;
    mismatches += value != i;
    taken.store(i, std::memory_order_release);
  }
  gave_up = true;
  producer.join();
  EXPECT_EQ(woken, kRounds);
  EXPECT_EQ(mismatches, 0);
}

// A burst of sets with no hand-shake: the last one is never lost, whatever the interleaving.
TEST_F(EventTest, BurstOfSignalsEndsWithTheConsumerAwake) {
  constexpr int kSignals = 100'000;
  Event ready(Event::Reset::automatic);
  std::atomic<int> published{0};
  std::thread producer([&] {
    for (int i = 1; i <= kSignals; ++i) {
      published.store(i, std::memory_order_relaxed);
      ready.set();
    }
  });
  int seen = 0;
  while (seen < kSignals && ready.wait_for(kSafetyMs))
    seen = published.load(std::memory_order_relaxed);
  producer.join();
  EXPECT_EQ(seen, kSignals);
}

TEST_F(EventTest, TimedWaitEndsExactlyWhenManualTimePassesItsDeadline) {
  enter_manual_time();
  Event event(Event::Reset::automatic);
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = event.wait_for(100); });
  wait_until_alarms(1);
  advance_time_us(99'999);
  EXPECT_EQ(scheduled_alarm_count(), 1);
  advance_time_us(1);
  waiter.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(scheduled_alarm_count(), 0);
}

TEST_F(EventTest, AutomaticEventReleasesOneWaiterPerSet) {
  enter_manual_time();
  Event event(Event::Reset::automatic);
  std::atomic<int> woken{0}, timed_out{0};
  auto wait = [&] { (event.wait_for(1000) ? woken : timed_out).fetch_add(1); };
  std::thread first(wait), second(wait);
  wait_until_alarms(2);
  event.set();
  while (woken.load() == 0)
    std::this_thread::yield();
  EXPECT_EQ(scheduled_alarm_count(), 1);
  advance_time_us(1'000'000);
  first.join();
  second.join();
  EXPECT_EQ(woken.load(), 1);
  EXPECT_EQ(timed_out.load(), 1);
}

TEST_F(EventTest, RealTimeWaitTimesOut) {
  Event event(Event::Reset::automatic);
  int64_t start = monotonic_us();
  EXPECT_FALSE(event.wait_for(20));
  EXPECT_GE(monotonic_us() - start, 20'000);
}

}  // namespace
}  // namespace brevanic::platform
