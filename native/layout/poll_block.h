// The two words compiled code reaches through r10: the reschedule flag its polls load and
// the running thread's stack limit its prologues compare sp with. r10 holds the block's
// address for as long as compiled code runs; the trampoline and the call-in copy the
// running context's stack limit into the block every time they enter compiled code, so
// every thread switch, stack growth and overflow reserve reaches it (they all happen in
// C++ reached through the trampoline). The time-slice timer and any OS thread that posts
// work for class threads store the flag; only one class thread runs at a time, so one
// block serves all of them.
//
// Read by the kernel's C++ and assembly and by the code generator: the offsets below are
// the only place they are written down.
#pragma once

#define BREVANIC_POLL_FLAG_OFFSET 0
#define BREVANIC_POLL_STACK_LIMIT_OFFSET 4

#ifndef __ASSEMBLER__
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace brevanic::kernel {

inline constexpr std::int32_t kPollFlagOffset = BREVANIC_POLL_FLAG_OFFSET;
inline constexpr std::int32_t kPollStackLimitOffset = BREVANIC_POLL_STACK_LIMIT_OFFSET;

struct PollBlock {
  // 1: a thread switch is due; else 0 (compiled loops test for exactly these two values).
  std::atomic<std::uint32_t> rescheduleFlag;
  std::uint32_t stackLimit;                    // compiled frames stay above it
};
static_assert(offsetof(PollBlock, rescheduleFlag) == kPollFlagOffset);
static_assert(offsetof(PollBlock, stackLimit) == kPollStackLimitOffset);
static_assert(sizeof(std::atomic<std::uint32_t>) == 4);

// The block of this process (defined by the scheduler).
extern "C" PollBlock brevanic_pollBlock;

}  // namespace brevanic::kernel
#endif
