#include "kernel/calls/async_native_call.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kernel/calls/exception_support.h"
#include "kernel/threads/waitable_event.h"
#include "layout/object_layout.h"
#include "platform/clock.h"
#include "thread_world.h"

namespace brevanic::kernel {
namespace {

using testing::kMs;

class AsyncNativeCallTest : public testing::ThreadWorld {
 protected:
  // Class code around a native that starts an operation on its first call, waits for it
  // with the time-out and reads the result when called again.
  std::function<void()> caller(int n, std::int32_t timeoutMs) {
    return [this, n, timeoutMs] {
      AsyncNativeCall call = AsyncNativeCall::ofCurrentThread(threads());
      callEvents[n] = call.event();
      int rounds = 0;
      std::string outcome;
      while (call.next(threads())) {
        ++rounds;
        switch (call.state()) {
          case AsyncNativeCall::kFirstCall: call.waitFor(timeoutMs); break;
          case AsyncNativeCall::kSignalled:
            outcome = "got " + std::to_string(call.result());
            break;
          case AsyncNativeCall::kTimedOut: outcome = "timed out"; break;
          default: outcome = "unexpected state"; break;
        }
      }
      events.push_back(std::to_string(n) + " " + outcome + " after " + std::to_string(rounds) +
                       " calls at " + std::to_string(now() / kMs));
    };
  }

  Address callEvents[2] = {};  // each caller's event, which completions signal
  std::vector<std::string> events;
};

TEST_F(AsyncNativeCallTest, ACompletionFromAnotherThreadWakesOnlyItsCaller) {
  spawn(5, caller(0, 0));
  spawn(5, caller(1, 0));
  EXPECT_EQ(threads().runSlice(0), ThreadScheduler::kNoTimer);  // both wait
  std::thread([this] { completeAsyncCall(callEvents[1], 42); }).join();
  runUntilIdle();
  EXPECT_EQ(events, std::vector<std::string>{"1 got 42 after 2 calls at 0"});
  EXPECT_EQ(threads().countAliveThreads(), 1);

  std::thread([this] { completeAsyncCall(callEvents[0], 7); }).join();
  runUntilIdle();
  EXPECT_EQ(events.back(), "0 got 7 after 2 calls at 0");
  EXPECT_EQ(AsyncNativeCall(callEvents[0]).state(), AsyncNativeCall::kIdle);
}

TEST_F(AsyncNativeCallTest, TimeOutsAndCompletionsBeforeTheWait) {
  spawn(5, caller(0, 30));
  EXPECT_EQ(threads().runSlice(0), 30);
  platform::advance_time_us(30 * kMs);
  runUntilIdle();
  EXPECT_EQ(events, std::vector<std::string>{"0 timed out after 2 calls at 30"});

  // Completed before the caller blocks: the wait returns at once. The state buffer is
  // made once and kept.
  spawn(5, [this] {
    AsyncNativeCall call = AsyncNativeCall::ofCurrentThread(threads());
    ASSERT_TRUE(call.next(threads()));
    const Address buffer = call.stateBuffer();
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(at<ArrayHeader>(buffer)->length, 128);
    call.waitFor(0);
    completeAsyncCall(call.event(), 5);
    ASSERT_TRUE(call.next(threads()));
    EXPECT_EQ(call.state(), AsyncNativeCall::kSignalled);
    EXPECT_EQ(call.result(), 5);
    EXPECT_EQ(call.stateBuffer(), buffer);
    call.recallAfterOthers();
    ASSERT_TRUE(call.next(threads()));
    EXPECT_EQ(call.state(), AsyncNativeCall::kSignalled);
    EXPECT_FALSE(call.next(threads()));
    events.push_back("done");
  });
  runUntilIdle();
  EXPECT_EQ(events.back(), "done");
}

// Completions race with the caller's wait: each may land before, during or after the
// block, and none may be lost.
TEST_F(AsyncNativeCallTest, AStormOfCompletionsLosesNoWakeUp) {
  constexpr int kRounds = 300;
  std::atomic<int> started{0};
  std::atomic<bool> stopPoster{false};
  int finished = 0;
  std::atomic<Address> callEvent{0};
  Address caller = spawn(5, [&] {
    AsyncNativeCall call = AsyncNativeCall::ofCurrentThread(threads());
    callEvent.store(call.event(), std::memory_order_release);
    for (int round = 0; round < kRounds; ++round) {
      while (call.next(threads())) {
        if (call.state() == AsyncNativeCall::kFirstCall) {
          started.fetch_add(1, std::memory_order_release);
          call.waitFor(0);
        } else if (call.result() == round) {
          ++finished;
        }
      }
    }
  });
  std::thread poster([&] {
    for (int round = 0; round < kRounds && !stopPoster.load(); ++round) {
      while (started.load(std::memory_order_acquire) <= round) {
        if (stopPoster.load()) return;
        std::this_thread::yield();
      }
      completeAsyncCall(callEvent.load(std::memory_order_acquire), round);
    }
  });
  // The guard is wall time, generous enough for a loaded machine: a count of slices runs
  // out while the poster waits for a processor.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (ThreadScheduler::isAlive(caller) && std::chrono::steady_clock::now() < deadline) {
    threads().runSlice(0);
  }
  stopPoster.store(true);
  poster.join();
  EXPECT_FALSE(ThreadScheduler::isAlive(caller));
  EXPECT_EQ(finished, kRounds);
}

TEST_F(AsyncNativeCallTest, ACleanupRunsOnceWhenItsCallEndsAndNeverForAnAbandonedCall) {
  static std::vector<Address> cleaned;
  cleaned.clear();
  const AsyncNativeCall::Cleanup note = [](Address event, void* data) {
    cleaned.push_back(event);
    *static_cast<int*>(data) += 1;
  };
  int runs = 0;
  spawn(5, [&] {
    AsyncNativeCall call = AsyncNativeCall::ofCurrentThread(threads());
    callEvents[0] = call.event();
    while (call.next(threads())) {
      if (call.state() == AsyncNativeCall::kFirstCall) {
        call.setCleanup(note, &runs);
        call.waitFor(0);
      }
      EXPECT_EQ(runs, 0);  // not while the call goes on
    }
    events.push_back("first ended");
    // A call that sets none runs none.
    while (call.next(threads())) {
    }
    // A call abandoned with its clean-up, as by the end of its thread: the next call that
    // starts on the event drops it.
    ASSERT_TRUE(call.next(threads()));
    call.setCleanup(note, &runs);
    call.setRawState(AsyncNativeCall::kIdle);
    while (call.next(threads())) {
    }
    events.push_back("done");
  });
  EXPECT_EQ(threads().runSlice(0), ThreadScheduler::kNoTimer);
  std::thread([this] { completeAsyncCall(callEvents[0], 1); }).join();
  runUntilIdle();
  EXPECT_EQ(events, (std::vector<std::string>{"first ended", "done"}));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(cleaned, std::vector<Address>{callEvents[0]});
  OPL_os_runCleanup(callEvents[0]);  // nothing left to run
  EXPECT_EQ(runs, 1);
}

// Class code that throws out of the loop around a native (the operation failed) leaves no
// call behind: the thread's next call reaches its native, and the clean-up ran once.
TEST_F(AsyncNativeCallTest, AThrowEndsTheCallInProgress) {
  int runs = 0;
  const AsyncNativeCall::Cleanup count = [](Address, void* data) { *static_cast<int*>(data) += 1; };
  spawn(5, [&] {
    AsyncNativeCall call = AsyncNativeCall::ofCurrentThread(threads());
    callEvents[0] = call.event();
    ASSERT_TRUE(call.next(threads()));
    call.setCleanup(count, &runs);
    call.waitFor(0);
    ASSERT_TRUE(call.next(threads()));
    ASSERT_EQ(call.state(), AsyncNativeCall::kSignalled);
    throwHook(context(), newObject());  // instead of calling next() again
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(call.state(), AsyncNativeCall::kIdle);
    EXPECT_EQ(waitableEventAt(call.event()).resultB, 0);
    ASSERT_TRUE(call.next(threads()));
    EXPECT_EQ(call.state(), AsyncNativeCall::kFirstCall);
    EXPECT_FALSE(call.next(threads()));
    events.push_back("done");
  });
  EXPECT_EQ(threads().runSlice(0), ThreadScheduler::kNoTimer);
  std::thread([this] { completeAsyncCall(callEvents[0], 3); }).join();
  runUntilIdle();
  EXPECT_EQ(events, std::vector<std::string>{"done"});
  EXPECT_EQ(runs, 1);
}

TEST_F(AsyncNativeCallTest, AnUndefinedStateStopsTheVm) {
  AsyncNativeCall call = AsyncNativeCall::ofCurrentThread(threads());
  call.setRawState(9);
  EXPECT_DEATH(call.next(threads()), "Undefined asynch state");
}

}  // namespace
}  // namespace brevanic::kernel
