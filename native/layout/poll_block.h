// The two words compiled code reaches through r10: the reschedule flag its polls load and
// the running thread's stack limit its prologues compare sp with. r10 holds the block's
// address for as long as compiled code runs; the trampoline and the call-in copy the
// running context's stack limit into the block every time they enter compiled code, so
// every thread switch, stack growth and overflow reserve reaches it (they all happen in
// C++ reached through the trampoline). The time-slice timer and any OS thread that posts
// work for class threads store the flag; only one class thread runs at a time, so one
// block serves all of them.
//
// Word 2 is the limit that the prologues of methods polling on entry compare with: the
// running thread's stack limit while no switch is due, and kEntryPollDue, above every stack
// pointer, while one is, so that the plain stack check alone calls out (the poll costs no
// instruction on the way in). Whoever sets the flag stores kEntryPollDue after it; whoever
// writes a limit (the trampoline when word 1 changes, the tick that clears the flag) stores
// it, then, after a full barrier, reads the flag again and stores kEntryPollDue when it is
// set: of the two racing stores the one that must win comes last.
//
// Word 3 is the running thread (the VMThread a thin lock word names), which the trampoline
// and the call-in store every time they enter compiled code: synchronized methods take and
// release a free thin lock in place with it.
//
// Read by the kernel's C++ and assembly and by the code generator: the offsets below are
// the only place they are written down.
#pragma once

#define BREVANIC_POLL_FLAG_OFFSET 0
#define BREVANIC_POLL_STACK_LIMIT_OFFSET 4
#define BREVANIC_POLL_ENTRY_LIMIT_OFFSET 8
#define BREVANIC_POLL_THREAD_OFFSET 12
#define BREVANIC_ENTRY_POLL_DUE 0xFFFFFFFF

#ifndef __ASSEMBLER__
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace brevanic::kernel {

inline constexpr std::int32_t kPollFlagOffset = BREVANIC_POLL_FLAG_OFFSET;
inline constexpr std::int32_t kPollStackLimitOffset = BREVANIC_POLL_STACK_LIMIT_OFFSET;
inline constexpr std::int32_t kPollEntryLimitOffset = BREVANIC_POLL_ENTRY_LIMIT_OFFSET;
inline constexpr std::int32_t kPollThreadOffset = BREVANIC_POLL_THREAD_OFFSET;
inline constexpr std::uint32_t kEntryPollDue = BREVANIC_ENTRY_POLL_DUE;

struct PollBlock {
  // 1: a thread switch is due; else 0 (compiled loops test for exactly these two values).
  std::atomic<std::uint32_t> rescheduleFlag;
  std::uint32_t stackLimit;                    // compiled frames stay above it
  std::atomic<std::uint32_t> entryLimit;       // stackLimit, or kEntryPollDue
  std::uint32_t thread;                        // the running VMThread, a thin lock's owner
};
static_assert(offsetof(PollBlock, rescheduleFlag) == kPollFlagOffset);
static_assert(offsetof(PollBlock, stackLimit) == kPollStackLimitOffset);
static_assert(offsetof(PollBlock, entryLimit) == kPollEntryLimitOffset);
static_assert(offsetof(PollBlock, thread) == kPollThreadOffset);
static_assert(sizeof(std::atomic<std::uint32_t>) == 4);

// The block of this process (defined by the scheduler).
extern "C" PollBlock brevanic_pollBlock;

// Gives methods polling on entry the stack limit of word 1 again, or kEntryPollDue when a
// switch is due after all (VM thread).
inline void publishEntryLimit(PollBlock& block) {
  block.entryLimit.store(block.stackLimit, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (block.rescheduleFlag.load(std::memory_order_relaxed) != 0)
    block.entryLimit.store(kEntryPollDue, std::memory_order_relaxed);
}

// A switch is due (any thread).
inline void requestSwitch(PollBlock& block) {
  block.rescheduleFlag.store(1, std::memory_order_release);
  block.entryLimit.store(kEntryPollDue, std::memory_order_release);
}

// The switch was taken (VM thread).
inline void clearSwitch(PollBlock& block) {
  block.rescheduleFlag.store(0, std::memory_order_relaxed);
  publishEntryLimit(block);
}

}  // namespace brevanic::kernel
#endif
