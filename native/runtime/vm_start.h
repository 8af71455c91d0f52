// The class side of the VM thread: the kernel built from the linked class image, the main
// class thread running the image's static initialisers in list order and then the entry,
// and the run loop that drives the scheduler until the last class thread has ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/program_entry.h"

namespace brevanic::runtime {

// The exit status of a class side whose main thread ended with an uncaught exception.
inline constexpr int kUncaughtExceptionStatus = 70;

// Runs the class side: the static initialisers, then the program's main class is
// initialised and its main(String[]) called with the arguments (modified UTF-8, those the
// native options left). Answers the class side's exit status.
int runClassSide(const ProgramEntry& program, const std::vector<std::string>& arguments);

}  // namespace brevanic::runtime
