// Growth of a class thread's Java stack. The stack is a pinned byte array; when a method's
// frame would pass the stack limit, the stack moves into a larger array: the part in use
// is copied to the top of the new array, and every word that points into the old stack is
// moved by the same distance — the saved frame pointers (and method words that hold an
// entry sp) of every stretch of frames, the fp and sp of every anchor, the Java sp of
// every call-in record, and the thread's and its context's stack words.
#pragma once

#include <cstdint>

#include "kernel/threads/execution_context.h"
#include "layout/memory_words.h"

namespace brevanic::kernel {

inline constexpr std::uint32_t kInitialStackBytes = 22000;
inline constexpr std::uint32_t kMaxStackBytes = 32768;
// The stack limit lies this far above the stack base: room for natives on the Java stack.
inline constexpr std::uint32_t kNativeHeadroomBytes = 12500;

// Grows the running thread's stack so that `wantedSp` (the lowest stack address the
// overflowing method needs) lies above the new limit; answers wantedSp relocated, or 0
// when the stack cannot grow (no stack array, the maximum reached or too small for the
// need, or no memory). The context's chain must end in the anchor of the overflow entry.
Address growThreadStack(ExecutionContext& context, Address wantedSp);

}  // namespace brevanic::kernel
