// The process's signal dispositions, set in one place at its start, and what the processes it
// starts and its last words need of them.
//
//   - A write that crosses the file-size limit (RLIMIT_FSIZE, the shell's `ulimit -f`) would
//     end the process by SIGXFSZ wherever it stands: ignored, the write fails with EFBIG and
//     its caller reports it as it reports a full volume.
//   - A stop (SIGINT, SIGTERM) is noted (stop_signals.h) until the window's handlers take it.
//
// An ignored signal stays ignored across exec, and a started thread's blocked signals become
// the new program's: a program the runtime starts gets every signal at its default and none
// blocked, as it would from a shell.
#pragma once

#include <spawn.h>

namespace brevanic::platform {

// The dispositions of the runtime's process; the first thing its start does.
void set_process_signals();

// Readies `attributes` (initialised by the caller) so that the program started with them
// has no signal blocked and SIGXFSZ and SIGPIPE at their defaults.
void reset_signals_for_program(posix_spawnattr_t& attributes);

// Bounds the last words of a process that is ending (the crash report, the stop watchdog's
// line) written from the calling thread to a standard error that may take nothing: a full
// pipe nobody reads holds a blocking write for ever, and no flag of the file description,
// which the process shares with others, may be changed to avoid it. Each call gives what
// follows one second more; past it, the process ends with `status` where it stands (a timer
// signal whose handler ends it, so that it ends whether the write retries or not).
// Async-signal-safe.
void bound_last_words(int status);

}  // namespace brevanic::platform
