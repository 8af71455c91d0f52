// The green-thread switch: every suspended class-level thread sits inside C++ on its own
// kernel stack, and switching saves the callee-saved registers on the current stack,
// stores its stack pointer and resumes the other stack where its own switch saved it.
//
// A fresh stack is prepared so that the first switch to it calls `entry(argument)` at its
// top; the entry must never return.
#pragma once

#include <cstdint>

namespace brevanic::kernel {

using StackEntry = void (*)(void* argument);

// Saves the callee-saved registers, stores the stack pointer into *saved and continues on
// `resume`, a stack pointer saved by an earlier switch or made by prepareStackStart.
extern "C" void brevanic_switchStacks(std::uintptr_t* saved, std::uintptr_t resume);

// Builds the first frame on a stack whose highest usable address is `top`; answers the
// stack pointer to resume.
std::uintptr_t prepareStackStart(std::uintptr_t top, StackEntry entry, void* argument);

}  // namespace brevanic::kernel
