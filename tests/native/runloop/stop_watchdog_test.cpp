// The stop's watchdog on a clock of the test's: it ends the process only when a stop was
// asked and a step of the run loop has run for the whole answer time since the later of the
// request and the step's start; a VM waiting between steps answers.
#include "runloop/stop_watchdog.h"

#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include <gtest/gtest.h>

namespace brevanic::runloop {
namespace {

class Watch {
 public:
  Watch()
      : watchdog([this] { return now.load(); },
                 [this](int number) {
                   std::lock_guard<std::mutex> lock(mutex);
                   ended = number;
                   changed.notify_all();
                 }) {}
  // The watch's thread is left on when the test ends: its watchdog lives on with it.
  static Watch& make() { return *new Watch; }

  int awaitEnd() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return ended != 0; });
    return ended;
  }

  std::atomic<int64_t> now{1000000};
  StopWatchdog watchdog;
  std::mutex mutex;
  std::condition_variable changed;
  int ended = 0;
};

constexpr int64_t kAnswer = StopWatchdog::kAnswerMs;

TEST(StopWatchdog, EndsOnlyAStepThatDoesNotAnswerAnAskedStop) {
  struct Case {
    const char* what;
    int64_t stepAt;    // when the step started, from the request
    int64_t lastGood;  // the latest time from the request at which the end is not due
  };
  const Case cases[] = {
      {"a step running since before the request", -3000, kAnswer - 1},
      {"a step started after the request", 2000, 2000 + kAnswer - 1},
  };
  for (const Case& c : cases) {
    Watch& w = Watch::make();
    const int64_t asked = w.now.load();
    if (c.stepAt < 0) {
      w.now = asked + c.stepAt;
      w.watchdog.stepStarted();
    }
    w.now = asked;
    w.watchdog.stopAsked(SIGTERM);
    if (c.stepAt >= 0) {
      w.now = asked + c.stepAt;
      w.watchdog.stepStarted();
    }
    EXPECT_FALSE(w.watchdog.unanswered(asked + c.lastGood)) << c.what;
    EXPECT_TRUE(w.watchdog.unanswered(asked + c.lastGood + 1)) << c.what;
    w.now = asked + c.lastGood + 1;
    EXPECT_EQ(w.awaitEnd(), SIGTERM) << c.what;
  }
}

TEST(StopWatchdog, AVmBetweenStepsOrWithoutAStopAnswers) {
  Watch& w = Watch::make();
  // No stop asked: a step as long as it likes.
  w.watchdog.stepStarted();
  EXPECT_FALSE(w.watchdog.unanswered(w.now + 100 * kAnswer));
  w.watchdog.stepEnded();
  // Asked while the loop waits between steps: it answers however long it waits.
  w.watchdog.stopAsked(SIGINT);
  EXPECT_FALSE(w.watchdog.unanswered(w.now + 100 * kAnswer));
  // Steps that return in time answer; a second request changes nothing.
  w.now += 100 * kAnswer;
  w.watchdog.stepStarted();
  w.now += kAnswer - 1;
  w.watchdog.stepEnded();
  w.watchdog.stepStarted();
  w.watchdog.stopAsked(SIGTERM);
  EXPECT_FALSE(w.watchdog.unanswered(w.now + kAnswer - 1));
  w.now += kAnswer;
  EXPECT_EQ(w.awaitEnd(), SIGINT);
}

}  // namespace
}  // namespace brevanic::runloop
