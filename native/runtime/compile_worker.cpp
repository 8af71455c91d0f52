/*
 * Runs steps one at a time on a single detached thread. The state goes from idle to running in
 * start, to ended when the step returns or throws, and back to idle in collect. One condition
 * variable serves both directions: start wakes the worker, and the step's end wakes whoever waits
 * in waitEnd or collect.
 */
#include "runtime/compile_worker.h"

#include <thread>
#include <utility>

#include "kernel/calls/async_native_call.h"
#include "upcall/process_queues.h"

namespace brevanic::runtime {

namespace {

// Wakes the class thread waiting for the step, and the VM thread if it idles.
void signal(kernel::Address event) {
  kernel::completeAsyncCall(event, 0);
  upcall::vmWakeupEvent().set();
}

}  // namespace

CompileWorker& CompileWorker::instance() {
  static CompileWorker* const worker = new CompileWorker();  // outlives exit with its thread
  return *worker;
}

void CompileWorker::start(std::function<void()> step) {
  std::lock_guard lock(mutex_);
  step_ = std::move(step);
  failure_ = nullptr;
  event_ = 0;
  state_ = State::kRunning;
  if (!started_) {
    std::thread([this] { run(); }).detach();
    started_ = true;
  }
  changed_.notify_all();
}

bool CompileWorker::busy() const {
  std::lock_guard lock(mutex_);
  return state_ != State::kIdle;
}

bool CompileWorker::waitEnd(std::chrono::microseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [this] { return state_ != State::kRunning; });
}

void CompileWorker::signalAtEnd(kernel::Address event) {
  std::unique_lock lock(mutex_);
  // Checked under the lock, so the signal cannot be lost: either run() finds the stored event at
  // the end, or the step is over and the event is signalled here.
  if (state_ == State::kRunning) {
    event_ = event;
    return;
  }
  lock.unlock();
  signal(event);
}

void CompileWorker::collect() {
  std::exception_ptr failure;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return state_ != State::kRunning; });
    state_ = State::kIdle;
    step_ = nullptr;
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void CompileWorker::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return state_ == State::kRunning && step_; });
    std::function<void()> step = std::move(step_);
    step_ = nullptr;
    // Unlocked while the step runs, so that busy, waitEnd and signalAtEnd can get the mutex
    // meanwhile.
    lock.unlock();
    std::exception_ptr failure;
    try {
      step();
    } catch (...) {
      failure = std::current_exception();
    }
    // Destroys what the step captured before its end is announced, so no captured object is
    // released here after collect returns.
    step = nullptr;
    lock.lock();
    failure_ = failure;
    state_ = State::kEnded;
    const kernel::Address event = std::exchange(event_, 0);
    changed_.notify_all();
    if (event != 0) signal(event);
  }
}

}  // namespace brevanic::runtime
