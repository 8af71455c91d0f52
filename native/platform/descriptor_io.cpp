#include "platform/descriptor_io.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brevanic::platform {
namespace {

std::int64_t nowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// Waits until `fd` is ready for `events` (or has an error or hang-up for the next call to
// meet), for at most `stall_ms` in all: a signal during the wait does not start it afresh.
bool ready(int fd, short events, int stall_ms) {
  const std::int64_t deadline = stall_ms < 0 ? -1 : nowMs() + stall_ms;
  for (;;) {
    const int wait =
        deadline < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, deadline - nowMs()));
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, wait);
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

// The loop both directions share: `call(done)` moves the next bytes from offset `done`;
// `first`, when not null, is the answer of the call from offset 0, already made.
template <typename Call>
Transfer transfer(int fd, std::size_t size, short events, int stall_ms, const ssize_t* first,
                  Call call) {
  Transfer result;
  if (size == 0) return result;
  ssize_t n = first != nullptr ? *first : call(0);
  for (;;) {
    if (n > 0) {
      result.done += static_cast<std::size_t>(n);
      if (result.done >= size) break;
    } else if (n == 0) {
      // The end of the data; a write that takes nothing is a failure of the device.
      if (events == POLLOUT) result.error = EIO;
      break;
    } else {
      const int error = errno;
      if (error != EINTR &&
          !((error == EAGAIN || error == EWOULDBLOCK) && ready(fd, events, stall_ms))) {
        result.error = error;
        break;
      }
    }
    n = call(result.done);
  }
  return result;
}

}  // namespace

namespace descriptor_io {

Transfer readLoop(int fd, void* buffer, std::size_t size, std::int64_t at, int stall_ms,
                  const ssize_t* first) {
  auto* bytes = static_cast<char*>(buffer);
  return transfer(fd, size, POLLIN, stall_ms, first, [&](std::size_t done) {
    return at < 0 ? ::read(fd, bytes + done, size - done)
                  : positionedRead(fd, bytes + done, size - done, at + std::int64_t(done));
  });
}

Transfer writeLoop(int fd, const void* bytes, std::size_t size, std::int64_t at, int stall_ms,
                   const ssize_t* first) {
  const auto* from = static_cast<const char*>(bytes);
  if (at >= 0) {
    // Only a file with positions takes a positioned write: never a pipe or a socket.
    return transfer(fd, size, POLLOUT, stall_ms, first, [&](std::size_t done) {
      return positionedWrite(fd, from + done, size - done, at + std::int64_t(done));
    });
  }
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const Transfer result = transfer(fd, size, POLLOUT, stall_ms, first, [&](std::size_t done) {
    return ::write(fd, from + done, size - done);
  });
  if (result.error == EPIPE) {
    // The signal the failed write raised is taken back, so it never reaches the process.
    const timespec now{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) == -1 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

}  // namespace descriptor_io

ssize_t read_some(int fd, void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace brevanic::platform
