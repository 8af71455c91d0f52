// Requests that reach the process as signals: SIGTERM and SIGINT ask the main window to
// close (the orderly shutdown) and start the stop's watchdog (runloop/stop_watchdog.h),
// SIGUSR1 asks for a PNG snapshot of the screen. The handlers only write the signal's
// number into a pipe; a thread of its own reads it and hands each request to `receive`,
// off the signal handler. A stop the process noted before (platform/stop_signals.h) is
// received as soon as the handlers are in place; at the end the signals get back the
// handlers they had.
#pragma once

#include <signal.h>

#include <functional>
#include <thread>

namespace brevanic::uithread {

class SignalRequests {
 public:
  enum class Request { close, snapshot };

  // Installs the handlers and starts the reader; once per process at a time.
  explicit SignalRequests(std::function<void(Request)> receive);
  // Stops the reader and gives the signals the handlers they had before.
  ~SignalRequests();
  SignalRequests(const SignalRequests&) = delete;
  SignalRequests& operator=(const SignalRequests&) = delete;

 private:
  std::function<void(Request)> receive_;
  std::thread reader_;
  struct sigaction previous_[3] = {};  // of kSignals, in their order
};

}  // namespace brevanic::uithread
