// A completion from another OS thread wakes the run loop when it sleeps because no class
// thread was ready: the VM thread is not running class code then, so the reschedule flag
// alone would leave the waiting thread blocked until some later wake-up.
#include <gtest/gtest.h>

#include <thread>

#include "kernel/calls/async_native_call.h"
#include "platform/event.h"
#include "thread_world.h"

namespace brevanic::kernel {
namespace {

class RunLoopWakeupTest : public testing::ThreadWorld {
 protected:
  ~RunLoopWakeupTest() override { ThreadScheduler::setRunLoopWakeup(nullptr); }
};

TEST_F(RunLoopWakeupTest, CompletionFromAnotherThreadWakesASleepingRunLoop) {
  platform::Event wakeup(platform::Event::Reset::automatic);
  ThreadScheduler::setRunLoopWakeup(&wakeup);
  Address event = 0;
  bool done = false;
  spawn(5, [&] {
    AsyncNativeCall call = AsyncNativeCall::ofCurrentThread(threads());
    event = call.event();
    while (call.next(threads())) {
      if (call.state() == AsyncNativeCall::kFirstCall) call.waitFor(0);
    }
    done = true;
  });
  ASSERT_EQ(threads().runSlice(0), ThreadScheduler::kNoTimer);  // the loop would now sleep
  std::thread completer([&] { completeAsyncCall(event, 1); });
  wakeup.wait();  // without the wake-up this never returns
  completer.join();
  runUntilIdle();
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace brevanic::kernel
