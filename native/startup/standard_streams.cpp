/*
 * Keeps descriptors 0 to 2 occupied and remembers the first failed write to standard output, so
 * that a later success cannot hide it when the exit status is decided.
 */
#include "startup/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brevanic::startup {
namespace {

int firstAnswerError = 0;

void keep(int error) {
  // A failure that left errno at 0 is kept as EIO, since 0 here means no failure.
  if (firstAnswerError == 0) firstAnswerError = error != 0 ? error : EIO;
}

}  // namespace

void occupyClosedStandardDescriptors() {
  // Ascending order matters: open returns the lowest free number, so the lower ones must already
  // be taken.
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one.
    const int opened = ::open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != descriptor) ::close(opened);
  }
}

bool writeAnswer(std::string_view text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                       std::fflush(stdout) == 0;
  if (!written) keep(errno);
  return written;
}

std::string answerProblem() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) keep(errno);
  return firstAnswerError == 0 ? std::string() : std::strerror(firstAnswerError);
}

}  // namespace brevanic::startup
