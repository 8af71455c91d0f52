/*
 * Runs C++ closures as kernel threads under manual time. SetUp switches the clock before it makes
 * the scheduler; spawn registers a thread and starts it through runBody, and runUntilIdle
 * alternates scheduler slices with clock steps.
 */
#include "thread_world.h"

#include "layout/vm_thread.h"
#include "platform/clock.h"

namespace brevanic::kernel::testing {

namespace {

void runBody(void* body) { (*static_cast<std::function<void()>*>(body))(); }

}  // namespace

ThreadWorld::ThreadWorld(std::uint32_t heapBytes) : w(heapBytes) {}

void ThreadWorld::SetUp() {
  platform::enter_manual_time();
  scheduler = std::make_unique<ThreadScheduler>();
}

void ThreadWorld::TearDown() {
  // The scheduler goes first, while the clock is still in manual time.
  scheduler.reset();
  platform::reset_clock_adjustments();
}

Address ThreadWorld::newThread(std::int32_t priority) {
  Address thread = scheduler->newThreadRecord();
  // Any object stands in for the java.lang.Thread.
  scheduler->initialize(thread, newObject(), 0);
  ThreadScheduler::setPriority(thread, priority);
  scheduler->startChecked(thread);
  return thread;
}

void ThreadWorld::start(Address thread, std::function<void()> body) {
  // A deque leaves its elements in place when it grows at the end, so the pointer given to the
  // scheduler stays valid.
  bodies_.push_back(std::move(body));
  scheduler->start(thread, false, &runBody, &bodies_.back());
}

Address ThreadWorld::spawn(std::int32_t priority, std::function<void()> body) {
  Address thread = newThread(priority);
  start(thread, std::move(body));
  return thread;
}

void ThreadWorld::runUntilIdle() {
  for (int round = 0; round < 100000; ++round) {
    std::int32_t wait = scheduler->runSlice(0);
    if (wait == ThreadScheduler::kNoTimer || scheduler->countAliveThreads() == 0) return;
    // The wait is in milliseconds, the clock in microseconds.
    platform::advance_time_us(std::int64_t{wait} * 1000);
  }
  ADD_FAILURE() << "threads still busy";
}

std::int64_t ThreadWorld::now() { return platform::monotonic_us(); }

}  // namespace brevanic::kernel::testing
