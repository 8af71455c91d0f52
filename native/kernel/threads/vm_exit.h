// How the class side ends: System.exit records its status here and asks the run loop's
// slice to end; the next ThreadScheduler::runSliceFromNative then answers
// kLastThreadEnded, exactly as when the last class thread has ended. The run loop reads
// the status and, before a new start of the class side, clears the request.
#pragma once

#include <cstdint>

namespace brevanic::kernel {

// Records the status, sets the exit flag and wakes the run loop (ThreadScheduler::
// wakeNative) when a scheduler exists. Called on a class thread, the call returns only
// when the class side is started again, which it never is: the run loop ends or restarts.
void requestExit(std::int32_t status);

// Whether the exit flag is set, and the recorded status (0 when none was recorded).
bool exitRequested();
std::int32_t exitStatus();

// Clears the flag and the status, for the next start of the class side.
void clearExitRequest();

}  // namespace brevanic::kernel
