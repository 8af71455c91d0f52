// The class side of the VM thread: the kernel built from the linked class image, the main
// class thread running the image's static initialisers in list order and then the entry,
// and the run loop that drives the scheduler until the last class thread has ended.
#pragma once

#include <cstdint>

#include "kernel/memory_words.h"

namespace brevanic::runtime {

// The exit status of a class side whose main thread ended with an uncaught exception.
inline constexpr int kUncaughtExceptionStatus = 70;

// Runs the class side; `mainMethod` is the code of a static main(String[]) run after the
// static initialisers, or 0 for none. Answers the class side's exit status.
int runClassSide(kernel::Address mainMethod);

}  // namespace brevanic::runtime
