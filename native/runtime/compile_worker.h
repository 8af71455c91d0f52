// The OS thread on which the long steps of a suite compile run (verifying a class, compiling
// one of its methods), so that one large method does not hold every class thread up: the
// class thread that asked for the step waits in an asynchronous native call while the others
// run. A step touches only the compile's own memory and the class image, never the heap or
// the kernel. One step at a time; everything here but the step itself runs on the VM thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

#include "layout/memory_words.h"

namespace brevanic::runtime {

class CompileWorker {
 public:
  // The process's worker; its thread starts on the first step and lives as long as the
  // process (it outlives exit, so a step under way then ends on its own).
  static CompileWorker& instance();

  // Hands a step to the worker; it must be idle.
  void start(std::function<void()> step);
  // True while a step is handed over and not collected.
  bool busy() const;
  // Waits up to `limit` for the step to end: true when it has.
  bool waitEnd(std::chrono::microseconds limit);
  // Signals the thread event (kernel/calls/async_native_call.h) when the step ends, at once
  // when it has already.
  void signalAtEnd(kernel::Address event);
  // Once the step has ended: makes the worker idle, rethrowing what the step threw.
  void collect();

 private:
  CompileWorker() = default;
  void run();

  enum class State { kIdle, kRunning, kEnded };
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  State state_ = State::kIdle;
  std::function<void()> step_;
  std::exception_ptr failure_;
  kernel::Address event_ = 0;
};

}  // namespace brevanic::runtime
