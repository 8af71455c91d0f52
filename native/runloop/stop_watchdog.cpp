#include "runloop/stop_watchdog.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/clock.h"
#include "platform/descriptor_io.h"
#include "platform/process_signals.h"

namespace brevanic::runloop {

StopWatchdog::StopWatchdog(std::function<int64_t()> nowMs, std::function<void(int)> forceEnd)
    : nowMs_(std::move(nowMs)), forceEnd_(std::move(forceEnd)) {}

void StopWatchdog::stepStarted() {
  const int64_t now = nowMs_();
  std::lock_guard<std::mutex> lock(mutex_);
  stepStart_ = now;
}

void StopWatchdog::stepEnded() {
  std::lock_guard<std::mutex> lock(mutex_);
  stepStart_ = -1;
}

bool StopWatchdog::unanswered(int64_t nowMs) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return askedAt_ >= 0 && stepStart_ >= 0 && nowMs - std::max(askedAt_, stepStart_) >= kAnswerMs;
}

void StopWatchdog::stopAsked(int number) {
  const int64_t now = nowMs_();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (askedAt_ >= 0) return;
    askedAt_ = now;
  }
  std::thread([this, number] {
    while (!unanswered(nowMs_())) std::this_thread::sleep_for(std::chrono::milliseconds(kLookMs));
    forceEnd_(number);
  }).detach();
}

StopWatchdog& stopWatchdog() {
  // Never destroyed: its thread may still look while the process exits.
  static StopWatchdog* watchdog = new StopWatchdog(platform::monotonic_ms, [](int number) {
    char line[160];
    const int n = std::snprintf(line, sizeof line,
                                "brevanic: the VM did not answer the stop within %d s; the process is "
                                "ended where it stands (record stores are kept whole)\n",
                                static_cast<int>(StopWatchdog::kAnswerMs / 1000));
    // A standard error that takes nothing (a full pipe nobody reads, blocking or not) is
    // waited on for a second at most: the line is lost, the process still ends.
    platform::bound_last_words(128 + number);
    if (n > 0) {
      (void)platform::write_all(STDERR_FILENO, line, std::min<size_t>(size_t(n), sizeof line - 1),
                                -1, 1000);
    }
    ::_exit(128 + number);
  });
  return *watchdog;
}

}  // namespace brevanic::runloop
