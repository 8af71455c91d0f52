// The last resort of a stop asked by signal (SIGTERM, SIGINT). The run loop on the VM thread
// ends the class side in order, within its own bounds (ClassRunState's, the session's), as
// long as it comes round: each of its steps runs class threads for a slice and returns,
// since compiled code polls on every way that can run without bound. Should a step not
// return within kAnswerMs of the request (or of its own start, when it started later), the
// VM does not answer and no order can come: the watchdog's thread then ends the process
// where it stands, with a line on the error output and the status of a process that signal
// ended (128 + its number). The record stores come through that as through a kill: every
// change of a store is all or nothing on file, undone at the next opening when it was cut
// short (docs/rms.md).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

namespace brevanic::runloop {

class StopWatchdog {
 public:
  static constexpr int64_t kAnswerMs = 5000;
  // How often the watch looks.
  static constexpr int64_t kLookMs = 50;

  // nowMs: the monotonic clock; forceEnd: ends the process (given the signal's number).
  StopWatchdog(std::function<int64_t()> nowMs, std::function<void(int)> forceEnd);

  // The run loop (VM thread): one of its steps starts, and returns.
  void stepStarted();
  void stepEnded();
  // The platform was asked to stop by signal `number` (any thread): the watch starts on its
  // own thread at the first request.
  void stopAsked(int number);
  // Whether the VM failed to answer by nowMs: a stop asked and a step running for
  // kAnswerMs since the later of the request and the step's start.
  bool unanswered(int64_t nowMs) const;

 private:
  const std::function<int64_t()> nowMs_;
  const std::function<void(int)> forceEnd_;
  mutable std::mutex mutex_;  // 64-bit words have no lock-free atomics on the device
  int64_t stepStart_ = -1;    // -1 between steps
  int64_t askedAt_ = -1;      // -1 until a stop is asked
};

// The process's watchdog: the run loop reports its steps, the signal requests the stop.
StopWatchdog& stopWatchdog();

}  // namespace brevanic::runloop
