// The VM run state: requests, the listener, the application manager's event 111/5 and the
// transitions reported through the state hook.
#include <gtest/gtest.h>

#include <vector>

#include "runloop/vm_state.h"

namespace brevanic::runloop {
namespace {

struct RecordingListener : VmState::Listener {
  void signal(int32_t state) override { signals.push_back(state); }
  std::vector<int32_t> signals;
};

// The events of the queue as {sender, id, sub-code, int argument}.
std::vector<std::vector<int32_t>> drain(upcall::UpcallQueue& queue) {
  // Each event becomes one flat row: three header numbers, then the values of its arguments one
  // after another.
  std::vector<std::vector<int32_t>> events;
  while (!queue.empty()) {
    upcall::UpcallEventReader reader(queue);
    std::vector<int32_t> event{reader.sender(), reader.eventId(), reader.subCode()};
    for (int32_t i = 0; i < reader.argumentCount(); ++i) {
      const auto argument = reader.nextArgument();
      // The buffer needs the argument's full length before readInts fills it.
      std::vector<int32_t> values(argument.length);
      reader.readInts(values.data());
      event.insert(event.end(), values.begin(), values.end());
    }
    // Commit takes the event off the queue; without it the loop would meet the same event again.
    reader.commit();
    events.push_back(event);
  }
  return events;
}

TEST(VmStateTest, RequestsReachTheListenerAndTheApplicationManagerOnlyOnceRegistered) {
  VmState state;
  upcall::UpcallQueue queue(64, 0, nullptr);
  state.init(nullptr);
  state.setApplicationManagerQueue(&queue);
  // Starts at -1 so that the 0 expected below must have been written by the call. What comes back
  // is the parameter of the request before, not its state: 0 after init, then the 7 given here.
  int32_t previous = -1;
  state.requestState(kRunning, 7, &previous);
  EXPECT_EQ(previous, 0);
  EXPECT_TRUE(queue.empty());

  RecordingListener listener;
  // Registering signals the standing request at once, so kRunning is the first entry in signals.
  // The pointer returned follows later requests, as the check after kPaused shows.
  const std::atomic<int32_t>* requested = state.setStateListener(&listener);
  EXPECT_EQ(requested->load(), kRunning);
  state.requestState(kPaused, 0, &previous);
  EXPECT_EQ(previous, 7);
  EXPECT_EQ(requested->load(), kPaused);
  EXPECT_EQ(listener.signals, (std::vector<int32_t>{kRunning, kPaused}));
  // Only kPaused is queued: registering tells the listener of the earlier kRunning but posts no
  // event for it.
  EXPECT_EQ(drain(queue), (std::vector<std::vector<int32_t>>{{-1, 111, 5, kPaused}}));

  // Without a listener the queue falls silent too, although it is still set.
  state.setStateListener(nullptr);
  state.requestState(kRunning, 0);
  EXPECT_EQ(listener.signals.size(), 2u);
  EXPECT_TRUE(queue.empty());

  state.init(nullptr);  // clears the words and the listener
  EXPECT_EQ(state.requested(), kStopped);
}

TEST(VmStateTest, HookMovesTargetAndAfterwardsCurrent) {
  VmState state;
  std::vector<std::vector<int32_t>> calls;
  state.init([&](int32_t phase, int32_t after, int32_t from, int32_t to, int32_t status,
                 int32_t parameter) {
    calls.push_back({phase, after, from, to, status, parameter});
    return after;
  });
  state.requestState(kRunning, 9);
  EXPECT_EQ(state.requestState(kRunning, 9), 0);  // not reached yet

  // With after 0 only the target moves; the call with after 1 then moves current. Each call
  // answers what the hook returned.
  EXPECT_EQ(state.stateHook(0, 0, kStopped, kRunning, 0), 0);
  EXPECT_EQ(state.target(), kRunning);
  EXPECT_EQ(state.current(), kStopped);
  EXPECT_EQ(state.stateHook(0, 1, kStopped, kRunning, 4), 1);
  EXPECT_EQ(state.current(), kRunning);
  // The trailing 9 is the parameter of the standing request, which stateHook adds itself; its
  // caller passes only the status, 0 and then 4.
  EXPECT_EQ(calls, (std::vector<std::vector<int32_t>>{{0, 0, 0, 3, 0, 9}, {0, 1, 0, 3, 4, 9}}));

  // The parameter differs from the earlier 9, yet the answer is 1: only the states are compared.
  EXPECT_EQ(state.requestState(kRunning, 0), 1);  // current, target and request agree
  EXPECT_EQ(state.requestState(kPaused, 0), 0);
}

}  // namespace
}  // namespace brevanic::runloop
