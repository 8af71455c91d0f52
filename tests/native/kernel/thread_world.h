// A scheduler over a small heap, in manual time, whose class-level threads run C++ bodies.
// The test itself runs as the native thread and lets the others run through runSlice.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "kernel/heap.h"
#include "kernel/thread_scheduler.h"
#include "test_world.h"

namespace brevanic::kernel::testing {

class ThreadWorld : public ::testing::Test {
 protected:
  explicit ThreadWorld(std::uint32_t heapBytes = 512 * 1024);
  void SetUp() override;
  void TearDown() override;

  // A registered thread of the priority, not started.
  Address newThread(std::int32_t priority);
  // Starts it with the body; its table slot must be free.
  void start(Address thread, std::function<void()> body);
  // A new thread, registered and started.
  Address spawn(std::int32_t priority, std::function<void()> body);

  // Lets class threads run until none is ready, repeating while time-outs are due.
  void runUntilIdle();
  static std::int64_t now();
  ThreadScheduler& threads() { return *scheduler; }

  TestWorld world;
  TestBlocks blocks;
  Heap heap;
  Address byteArray = 0;
  std::unique_ptr<ThreadScheduler> scheduler;

 private:
  std::deque<std::function<void()>> bodies_;
};

}  // namespace brevanic::kernel::testing
