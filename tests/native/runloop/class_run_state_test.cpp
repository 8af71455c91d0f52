// The class side's run-state hand-shake against the platform's state block: steps down,
// steps up bounded by the platform's request, entering states and unregistering on stop.
#include <gtest/gtest.h>

#include <vector>

#include "runloop/class_run_state.h"

namespace brevanic::runloop {
namespace {

struct Listener : VmState::Listener {
  void signal(int32_t state) override { signals.push_back(state); }
  std::vector<int32_t> signals;
};

class ClassRunStateTest : public ::testing::Test {
 protected:
  ClassRunStateTest() {
    state.init([this](int32_t phase, int32_t after, int32_t from, int32_t to, int32_t status,
                      int32_t) {
      hooks.push_back({phase, after, from, to, status});
      return after != 0 && to == kStopped ? 1 : 0;
    });
    handshake.registerListener(listener);
  }

  VmState state;
  std::vector<std::vector<int32_t>> hooks;
  int wakes = 0;
  Listener listener;
  ClassRunState handshake{state, [this] { ++wakes; }};
};

TEST_F(ClassRunStateTest, StepsUpAreBoundedByThePlatformsRequest) {
  EXPECT_EQ(listener.signals, std::vector<int32_t>{kStopped});  // told at registration
  EXPECT_EQ(handshake.requestRunState(kPaused, 0), kRunStateRefused);
  EXPECT_TRUE(hooks.empty());

  state.requestState(kPaused, 0);
  EXPECT_EQ(handshake.requestRunState(kRunning, 0), kRunStateRefused);
  EXPECT_EQ(handshake.requestRunState(kPaused, 7), kRunStateStarted);
  EXPECT_EQ(handshake.current(), kStopped);
  handshake.enterRunState(kPaused, 7);
  EXPECT_EQ(handshake.current(), kPaused);
  EXPECT_EQ(handshake.requestRunState(kPaused, 0), kRunStateAlreadyThere);
  EXPECT_EQ(hooks, (std::vector<std::vector<int32_t>>{{0, 0, kStopped, kPaused, 7},
                                                     {0, 1, kStopped, kPaused, 7}}));
  EXPECT_EQ(state.current(), kPaused);
  EXPECT_EQ(wakes, 0);
}

TEST_F(ClassRunStateTest, StepDownNeedsNoPermissionAndStoppingUnregistersAndWakes) {
  state.requestState(kRunning, 0);
  handshake.requestRunState(kRunning, 0);
  handshake.enterRunState(kRunning, 0);
  hooks.clear();

  EXPECT_EQ(handshake.requestRunState(kStopped, 2), kRunStateStarted);
  handshake.enterRunState(kRunning, 2);  // the current state: nothing
  EXPECT_EQ(hooks.size(), 1u);
  handshake.enterRunState(kStopped, 2);
  EXPECT_EQ(hooks.back(), (std::vector<int32_t>{0, 1, kRunning, kStopped, 2}));
  EXPECT_EQ(wakes, 1);  // the hook acted
  const size_t signals = listener.signals.size();
  state.requestState(kRunning, 0);
  EXPECT_EQ(listener.signals.size(), signals);  // no longer registered
}

// A class side that never takes part in the hand-shake (a program's main) cannot bring itself
// to state 0: the platform's stop is unheeded and the class side is ended for it.
TEST_F(ClassRunStateTest, AStopIsUnheededUntilClassCodeTakesPart) {
  state.requestState(kRunning, 0);
  EXPECT_FALSE(handshake.stopUnheeded());
  state.requestState(kStopped, 0);
  EXPECT_TRUE(handshake.stopUnheeded());
  EXPECT_EQ(handshake.requestRunState(kStopped, 0), kRunStateAlreadyThere);
  EXPECT_FALSE(handshake.stopUnheeded()) << "the class side follows the states itself";
}

// A program that only waits on the run-state event hears the stop itself.
TEST_F(ClassRunStateTest, WatchingTheRunStateEventIsTakingPart) {
  handshake.watch();
  state.requestState(kStopped, 0);
  EXPECT_FALSE(handshake.stopUnheeded());
  EXPECT_TRUE(hooks.empty()) << "watching changes no state";
}

// The platform's stop is bounded: the bound starts when a step first sees the stop, counts
// down, and is over at 0; a class side that reached state 0 in time is no longer timed.
TEST_F(ClassRunStateTest, AStopIsBoundedFromWhenItIsFirstSeen) {
  state.requestState(kRunning, 0);
  handshake.requestRunState(kRunning, 0);
  handshake.enterRunState(kRunning, 0);
  EXPECT_EQ(handshake.stopTimeLeft(1000), -1);
  state.requestState(kStopped, 0);
  EXPECT_EQ(handshake.stopTimeLeft(5000), ClassRunState::kStopBoundMs);
  EXPECT_EQ(handshake.stopTimeLeft(5000 + ClassRunState::kStopBoundMs - 1), 1);
  EXPECT_EQ(handshake.stopTimeLeft(5000 + ClassRunState::kStopBoundMs), 0);
  EXPECT_EQ(handshake.stopTimeLeft(90000), 0);

  handshake.requestRunState(kStopped, 0);
  handshake.enterRunState(kStopped, 0);
  EXPECT_EQ(handshake.stopTimeLeft(90000), -1) << "stopped: nothing left to bound";
}

}  // namespace
}  // namespace brevanic::runloop
