// A scheduler over the exception world's kernel, in manual time, whose class-level threads
// run C++ bodies. The test itself runs as the native thread and lets the others run
// through runSlice.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "exception_world.h"
#include "kernel/threads/execution_context.h"
#include "kernel/threads/thread_scheduler.h"

namespace brevanic::kernel::testing {

// One millisecond in the clock's microseconds.
constexpr std::int64_t kMs = 1000;

class ThreadWorld : public ::testing::Test {
 protected:
  explicit ThreadWorld(std::uint32_t heapBytes = 512 * 1024);
  void SetUp() override;
  void TearDown() override;

  // A registered thread of the priority, not started.
  Address newThread(std::int32_t priority);
  // Starts it with the body.
  void start(Address thread, std::function<void()> body);
  // A new thread, registered and started.
  Address spawn(std::int32_t priority, std::function<void()> body);

  // Lets class threads run until none is ready, advancing time to each due time-out.
  void runUntilIdle();
  static std::int64_t now();
  ThreadScheduler& threads() { return *scheduler; }
  static ExecutionContext& context() { return currentContext(); }
  Address newObject() { return w.newPlainObject(); }

  ExceptionWorld w;
  std::unique_ptr<ThreadScheduler> scheduler;

 private:
  std::deque<std::function<void()>> bodies_;
};

}  // namespace brevanic::kernel::testing
