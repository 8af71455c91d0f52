// Class-level threads running compiled code: the reschedule poll of a loop switches
// threads from inside the trampoline, and each thread comes back to its own Java stack and
// registers (ARM only).
#include <gtest/gtest.h>

#include <cstdint>

#include "kernel/call_in.h"
#include "thread_world.h"

extern "C" char fixture_pollLoop[];

namespace brevanic::kernel {
namespace {

using testing::ThreadWorld;

using ThreadEntriesTest = ThreadWorld;

TEST_F(ThreadEntriesTest, PollsInCompiledLoopsRotateEqualThreads) {
  std::uint32_t counters[2] = {};
  std::uint32_t firstSeenByB = 0;
  JavaCall calls[2] = {};
  constexpr std::uint32_t kIterations = 40;
  for (int n = 0; n < 2; ++n) {
    spawn(5, [&, n] {
      if (n == 1) firstSeenByB = counters[0];
      calls[n] = callJava(context(), addressOf(fixture_pollLoop),
                          {addressOf(&counters[n]), kIterations});
    });
  }
  runUntilIdle();
  // Ten counted ticks, then the eleventh rotates.
  EXPECT_EQ(firstSeenByB, 11u);
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(counters[n], kIterations);
    EXPECT_EQ(calls[n].thrown, 0u);
    EXPECT_EQ(static_cast<std::uint32_t>(calls[n].result), 0x600Du);
  }
  EXPECT_EQ(threads().tickCount(), 2 * kIterations);
}

}  // namespace
}  // namespace brevanic::kernel
