// The process's standard streams as the command line uses them.
//
// A descriptor 0, 1 or 2 that is closed when the process starts is opened on /dev/null,
// read-only, before anything else opens a file: the instance's own files (the lock, the
// registry, the suites) never take a standard descriptor, and an answer written to a
// standard stream that was closed fails as it would have (EBADF) instead of landing in one
// of them.
//
// A command's answers go to standard output through writeAnswer, which flushes each at once
// and keeps the first failure; a command whose answer could not be written fails
// (answerProblem names why).
#pragma once

#include <string>
#include <string_view>

namespace brevanic::startup {

// Opens /dev/null (read-only) on each of descriptors 0-2 that is closed.
void occupyClosedStandardDescriptors();

// Writes the text to standard output and flushes it; false, the failure kept, when it could
// not be written whole.
bool writeAnswer(std::string_view text);

// Empty while every answer was written; else why one was not ("No space left on device").
// Standard output is flushed first, so text written to it by other means counts as well.
std::string answerProblem();

}  // namespace brevanic::startup
