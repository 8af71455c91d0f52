// The process's last word on a fault. On the VM thread, a fault (a bad memory access, an
// illegal instruction, an arithmetic signal, a trap or an abort) runs a handler on an
// alternate stack, so that an overflowing kernel stack can still report. It writes the fault
// and the Java frames of the running class thread to standard error and ends the process
// with status kCrashStatusBase + the signal's number; faults on other threads report the
// fault alone. Compiled code raises its exceptions by explicit checks, never through
// signals, so no signal is ever part of normal running.
#pragma once

namespace brevanic::runtime {

inline constexpr int kCrashStatusBase = 128;

// Installs the handlers and gives the calling thread, which becomes the VM thread, its
// alternate signal stack. Call once, on the VM thread.
void installCrashHandler();

// Blocks every signal on the calling thread but those of faults, so that asynchronous
// signals (interrupts, terminations, timers, broken pipes ...) go to the other threads and
// never interrupt class code or the kernel.
void blockAsynchronousSignals();

}  // namespace brevanic::runtime
