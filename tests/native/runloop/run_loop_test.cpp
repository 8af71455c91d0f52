// The run loop against a scripted class side: starts and restarts by end status, the test
// exit mode, shutdown requests, the services called around the class side, the idle step's
// answers, and sleeping and background freezing counted on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <thread>

#include "platform/alarm.h"
#include "platform/clock.h"
#include "runloop/run_loop.h"

namespace brevanic::runloop {
namespace {

using Arguments = std::vector<std::string>;

// Answers runThreads from a script; an empty script ends the class side.
struct ScriptedClassSide : ClassSide {
  void start(const Arguments& arguments) override {
    if (log != nullptr) log->push_back("start");
    starts.push_back(arguments);
    running = true;
  }
  int32_t runThreads(int32_t ms) override {
    EXPECT_TRUE(running);
    slices.push_back(ms);
    if (onSlice) onSlice();
    if (script.empty()) return kEnded;
    const int32_t answer = script.front();
    script.pop_front();
    return answer;
  }
  int32_t exitStatus() override {
    if (onExitStatus) onExitStatus();
    const int32_t status = statuses.empty() ? 0 : statuses.front();
    if (!statuses.empty()) statuses.pop_front();
    return status;
  }
  void end() override {
    if (log != nullptr) log->push_back("end");
    EXPECT_TRUE(running);
    running = false;
    ++ends;
  }
  bool deliver(upcall::UpcallEventReader& event) override {
    event.commit();
    ++delivered;
    return true;
  }

  std::vector<Arguments> starts;
  std::vector<int32_t> slices;
  std::deque<int32_t> script;
  std::deque<int32_t> statuses;
  std::function<void()> onSlice, onExitStatus;
  std::vector<std::string>* log = nullptr;
  bool running = false;
  int ends = 0;
  int delivered = 0;
};

// Writes every call into a log.
struct LoggingServices : Services {
  void startUiThread() override { note("startUiThread"); }
  void loadPushList(bool listen) override { note(listen ? "loadPushList(1)" : "loadPushList(0)"); }
  void initialise3d() override { note("initialise3d"); }
  void startPush() override { note("startPush"); }
  void closeConnections() override { note("closeConnections"); }
  void revivePush() override { note("revivePush"); }
  void shutdownMessaging() override { note("shutdownMessaging"); }
  void shutdownPush() override { note("shutdownPush"); }
  void stopUiThread() override { note("stopUiThread"); }
  void shutdownMedia() override { note("shutdownMedia"); }
  void terminate3d() override { note("terminate3d"); }

  void note(const char* call) {
    log.push_back(call);
    if (onCall) onCall(call);
  }

  std::vector<std::string> log;
  std::function<void(const std::string&)> onCall;
};

class RunLoopTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::reset_clock_adjustments(); }

  RunLoop::Parts parts() {
    return {classSide, state, waiters, queues, wakeup, background, [this] { return nowMs; }};
  }

  ScriptedClassSide classSide;
  VmState state;
  TimedWaiterList waiters;
  platform::Event wakeup{platform::Event::Reset::automatic};
  upcall::UpcallQueueList queues{wakeup};
  std::atomic<int32_t> background{0};
  int64_t nowMs = 1'000'000;
  Services none;
};

TEST_F(RunLoopTest, EndStatusDecidesTheRestartInNormalModeOnly) {
  struct Case {
    int32_t status;
    RunLoop::Mode mode;
    size_t starts;
  };
  const Case cases[] = {
      {0, RunLoop::Mode::normal, 1},   {1, RunLoop::Mode::normal, 2},
      {2, RunLoop::Mode::normal, 2},   {3, RunLoop::Mode::normal, 1},
      {4, RunLoop::Mode::normal, 1},   {5, RunLoop::Mode::normal, 2},
      {6, RunLoop::Mode::normal, 1},   {-1, RunLoop::Mode::normal, 1},
      {2, RunLoop::Mode::testExit, 1}, {70, RunLoop::Mode::testExit, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    ScriptedClassSide side;
    side.statuses = {c.status, 0};
    RunLoop::Parts p = parts();
    RunLoop loop({side, p.state, p.waiters, p.queues, p.wakeup, p.background, p.nowMs}, c.mode);
    LoggingServices services;
    const int32_t status = loop.run({"-manage", "x"}, services);
    ASSERT_EQ(side.starts.size(), c.starts);
    EXPECT_EQ(side.starts[0], (Arguments{"-manage", "x"}));
    if (c.starts == 2) EXPECT_TRUE(side.starts[1].empty());  // a restart gets no arguments
    EXPECT_EQ(status, c.starts == 2 ? 0 : c.status);
    EXPECT_EQ(side.ends, static_cast<int>(c.starts));
    EXPECT_EQ(std::count(services.log.begin(), services.log.end(), "startUiThread"), 1);
    EXPECT_EQ(std::count(services.log.begin(), services.log.end(), "terminate3d"), 1);
    EXPECT_EQ(state.current(), kStopped);
  }
}

// A first start (the preinstall ahead of a command) runs before the run's own arguments,
// which start once it has done its work (end status 3), after its restarts, in either mode;
// a failure or another end of it ends the loop without them.
TEST_F(RunLoopTest, AFirstStartRunsAheadOfTheArgumentsUntilItFails) {
  const Arguments first{"-preinstall", "d"};
  const Arguments command{"-list"};
  struct Case {
    std::deque<int32_t> statuses;
    RunLoop::Mode mode;
    std::vector<Arguments> starts;
    int32_t status;
  };
  const Case cases[] = {
      {{3, 3}, RunLoop::Mode::normal, {first, command}, 3},
      {{1, 3, 0}, RunLoop::Mode::normal, {first, {}, command}, 0},
      {{4}, RunLoop::Mode::normal, {first}, 4},
      {{0}, RunLoop::Mode::normal, {first}, 0},
      {{3, 1}, RunLoop::Mode::testExit, {first, command}, 1},
      {{4}, RunLoop::Mode::testExit, {first}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statuses.front());
    ScriptedClassSide side;
    side.statuses = c.statuses;
    RunLoop::Parts p = parts();
    RunLoop loop({side, p.state, p.waiters, p.queues, p.wakeup, p.background, p.nowMs}, c.mode);
    LoggingServices services;
    loop.setFirstStart(first);
    EXPECT_EQ(loop.run(command, services), c.status);
    EXPECT_EQ(side.starts, c.starts);
    EXPECT_EQ(std::count(services.log.begin(), services.log.end(), "startUiThread"), 1);
    // The first start was once: a later run of the loop begins with its own arguments.
    side.starts.clear();
    loop.run(command, services);
    EXPECT_EQ(side.starts, std::vector<Arguments>{command});
  }
}

TEST_F(RunLoopTest, ServicesAreCalledAroundEveryStartAndEndAndOnceAtEachEndOfTheLoop) {
  const std::vector<std::string> opening = {"startUiThread", "loadPushList(1)", "initialise3d"};
  const std::vector<std::string> round = {"startPush", "start", "end", "closeConnections",
                                          "revivePush", "shutdownMessaging"};
  const std::vector<std::string> closing = {"shutdownPush", "stopUiThread", "shutdownMedia",
                                            "terminate3d"};
  RunLoop loop(parts(), RunLoop::Mode::normal);
  LoggingServices services;
  classSide.log = &services.log;
  classSide.statuses = {2, 5, 0};  // two restarts, then the end
  EXPECT_EQ(loop.run({}, services), 0);
  std::vector<std::string> expected = opening;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), round.begin(), round.end());
  expected.insert(expected.end(), closing.begin(), closing.end());
  EXPECT_EQ(services.log, expected);

  // A shutdown before the first start: no class side, the services are still closed.
  ScriptedClassSide side;
  RunLoop::Parts p = parts();
  RunLoop stopped({side, p.state, p.waiters, p.queues, p.wakeup, p.background, p.nowMs},
                  RunLoop::Mode::normal);
  LoggingServices early;
  side.log = &early.log;
  early.onCall = [&](const std::string& call) {
    if (call == "initialise3d") stopped.requestShutdown();
  };
  EXPECT_EQ(stopped.run({}, early), 0);
  expected = opening;
  expected.insert(expected.end(),
                  {"startPush", "closeConnections", "revivePush", "shutdownMessaging"});
  expected.insert(expected.end(), closing.begin(), closing.end());
  EXPECT_EQ(early.log, expected);
}

TEST_F(RunLoopTest, ShutdownWhileARestartStatusIsHandledPreventsTheRestart) {
  RunLoop loop(parts(), RunLoop::Mode::normal);
  classSide.statuses = {2};
  classSide.onExitStatus = [&] { loop.requestShutdown(); };
  EXPECT_EQ(loop.run({}, none), 2);
  EXPECT_EQ(classSide.starts.size(), 1u);
}

TEST_F(RunLoopTest, ShutdownBeforeTheFirstStartEndsTheLoopWithoutAClassSide) {
  RunLoop loop(parts(), RunLoop::Mode::normal);
  LoggingServices services;
  services.onCall = [&](const std::string&) { loop.requestShutdown(); };
  EXPECT_EQ(loop.run({}, services), 0);
  EXPECT_TRUE(classSide.starts.empty());
}

TEST_F(RunLoopTest, ClassSideThatReportsStateZeroFirstRunsToItsEndAndStartsOnce) {
  RunLoop loop(parts(), RunLoop::Mode::normal);
  classSide.script = {ClassSide::kSliceUsedUp, ClassSide::kSliceUsedUp, ClassSide::kSliceUsedUp};
  classSide.statuses = {4};
  classSide.onSlice = [&] {
    // The application manager has stopped its MIDlets and says so before it exits.
    if (classSide.slices.size() == 1) state.stateHook(0, 1, state.current(), kStopped, 2);
  };
  EXPECT_EQ(loop.run({}, none), 4);
  EXPECT_EQ(classSide.starts.size(), 1u);  // its end status 4 decides: no restart
  EXPECT_EQ(classSide.slices.size(), 4u);
  EXPECT_EQ(classSide.ends, 1);
}

TEST_F(RunLoopTest, IdleStepAnswersTheShorterOfWaitersAndThreads) {
  RunLoop loop(parts(), RunLoop::Mode::normal);
  state.init([&](int32_t phase, int32_t after, int32_t from, int32_t to, int32_t status, int32_t) {
    return loop.stateChanged(phase, after, from, to, status);
  });
  // Nothing requested: nothing starts, and the loop may sleep until woken.
  EXPECT_EQ(loop.idleStep(50), RunLoop::kUntilWoken);
  EXPECT_TRUE(classSide.starts.empty());

  state.requestState(kRunning, 0);
  TimedWaiter waiter;
  waiters.add(waiter, [](TimedWaiter&, void*) -> int32_t { return 0; }, nullptr)
      .relativeTimeoutMs = 10;
  classSide.script = {250, 5, ClassSide::kNoTimer, 250};
  EXPECT_EQ(loop.idleStep(50), 10);  // started, waiter at +10, threads at +250
  EXPECT_EQ(classSide.starts.size(), 1u);
  EXPECT_EQ(state.current(), kPaused);
  EXPECT_EQ(loop.idleStep(50), 5);
  EXPECT_EQ(loop.idleStep(50), 10);
  waiters.remove(waiter);

  // An event still queued after the drain (posted while threads ran) asks for another
  // step at once; the next step delivers it first.
  upcall::UpcallQueue* queue = queues.createQueue(48, 0);
  classSide.onSlice = [&] {
    queue->post(-1, 111, 2, {});
    classSide.onSlice = nullptr;
  };
  EXPECT_EQ(loop.idleStep(50), ClassSide::kSliceUsedUp);
  EXPECT_EQ(classSide.delivered, 0);
  EXPECT_EQ(loop.idleStep(50), 0);  // the script ran out: the class side ended
  EXPECT_EQ(classSide.delivered, 1);
  EXPECT_EQ(classSide.ends, 1);
  EXPECT_EQ(state.current(), kStopped);
  for (int32_t ms : classSide.slices) EXPECT_EQ(ms, 50);
}

// Waits until the loop thread waits on the wake-up event in manual time.
void waitUntilWaiting() {
  while (platform::scheduled_alarm_count() != 1) std::this_thread::yield();
}

TEST_F(RunLoopTest, LoopSleepsAsLongAsTheIdleStepAllowsAndWakesOnTheEvent) {
  platform::enter_manual_time();
  std::atomic<int> slices{0};
  classSide.script = {30, ClassSide::kNoTimer, ClassSide::kNoTimer};
  classSide.onSlice = [&] { ++slices; };
  RunLoop loop(parts(), RunLoop::Mode::testExit);
  std::thread vm([&] { loop.run({}, none); });

  waitUntilWaiting();
  EXPECT_EQ(slices.load(), 1);
  platform::advance_time_us(29'000);
  EXPECT_EQ(slices.load(), 1);
  platform::advance_time_us(1'000);  // the 30 ms have passed
  while (slices.load() != 2) std::this_thread::yield();
  // Now no timer: the loop sleeps until the wake-up event is set, without an alarm.
  while (platform::scheduled_alarm_count() != 0) std::this_thread::yield();
  platform::advance_time_us(10'000'000);
  EXPECT_EQ(slices.load(), 2);
  wakeup.set();
  while (slices.load() != 3) std::this_thread::yield();
  wakeup.set();
  vm.join();
  EXPECT_EQ(slices.load(), 4);
}

TEST_F(RunLoopTest, BackgroundFreezesClassCodeUntilActivationOrShutdown) {
  platform::enter_manual_time();
  std::atomic<int> slices{0};
  classSide.script = {ClassSide::kSliceUsedUp};
  classSide.onSlice = [&] {
    // After the first slice the program goes to the background.
    if (++slices == 1) background = 1;
  };
  RunLoop loop(parts(), RunLoop::Mode::normal);
  std::thread vm([&] { loop.run({}, none); });

  for (int step = 0; step < 5; ++step) {
    waitUntilWaiting();  // a 50 ms wait, no idle step
    platform::advance_time_us(50'000);
  }
  waitUntilWaiting();
  EXPECT_EQ(slices.load(), 1);
  background = 0;  // activation: the wait in progress ends, then class code runs again
  platform::advance_time_us(50'000);
  vm.join();  // the script ran out: the class side ended with status 0
  EXPECT_EQ(slices.load(), 2);
}

TEST_F(RunLoopTest, ARunningClassSideIsFrozenInTheBackgroundOnlyOnceItHasPaused) {
  platform::enter_manual_time();
  std::atomic<int> slices{0};
  classSide.script = {ClassSide::kSliceUsedUp, ClassSide::kSliceUsedUp, ClassSide::kSliceUsedUp};
  classSide.onSlice = [&] {
    const int slice = ++slices;
    if (slice == 1) {
      state.stateHook(0, 1, kPaused, kRunning, 0);
      background = 1;  // sent to the background while running
    }
    if (slice == 3) state.stateHook(0, 1, kRunning, kPaused, 0);  // the pause has been taken
  };
  RunLoop loop(parts(), RunLoop::Mode::normal);
  std::thread vm([&] { loop.run({}, none); });

  for (int step = 0; step < 3; ++step) {
    waitUntilWaiting();
    platform::advance_time_us(50'000);
  }
  waitUntilWaiting();
  EXPECT_EQ(slices.load(), 3);
  background = 0;
  platform::advance_time_us(50'000);
  vm.join();
  EXPECT_EQ(slices.load(), 4);
}

TEST_F(RunLoopTest, ShutdownThawsABackgroundLoop) {
  platform::enter_manual_time();
  background = 1;
  classSide.script = {ClassSide::kNoTimer};
  RunLoop loop(parts(), RunLoop::Mode::normal);
  std::thread vm([&] { loop.run({}, none); });
  waitUntilWaiting();
  EXPECT_TRUE(classSide.starts.empty());
  loop.requestShutdown();
  vm.join();
  EXPECT_TRUE(classSide.starts.empty());
}

}  // namespace
}  // namespace brevanic::runloop
