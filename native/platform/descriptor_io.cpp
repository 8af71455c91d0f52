#include "platform/descriptor_io.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brevanic::platform {
namespace {

// Positioned transfers go to the kernel directly: the C library's pread and pwrite are
// cancellation points, whose bookkeeping (two calls and, on ARMv5, an atomic operation each)
// cost a record store's change more than the transfer itself, and no thread of the runtime
// is ever cancelled. The 64-bit position travels as two words, low first; on 32-bit ARM the
// kernel wants the pair in an even register pair, hence the zero word before it.
ssize_t positionedRead(int fd, void* bytes, std::size_t count, std::int64_t position) {
#if defined(__arm__)
  return ::syscall(SYS_pread64, fd, bytes, count, 0, static_cast<std::uint32_t>(position),
                   static_cast<std::uint32_t>(static_cast<std::uint64_t>(position) >> 32));
#else
  return ::syscall(SYS_pread64, fd, bytes, count, static_cast<off_t>(position));
#endif
}

ssize_t positionedWrite(int fd, const void* bytes, std::size_t count, std::int64_t position) {
#if defined(__arm__)
  return ::syscall(SYS_pwrite64, fd, bytes, count, 0, static_cast<std::uint32_t>(position),
                   static_cast<std::uint32_t>(static_cast<std::uint64_t>(position) >> 32));
#else
  return ::syscall(SYS_pwrite64, fd, bytes, count, static_cast<off_t>(position));
#endif
}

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

// The loop both directions share: `call(done)` moves the next bytes from offset `done`.
template <typename Call>
Transfer transfer(int fd, std::size_t size, short events, int stall_ms, Call call) {
  Transfer result;
  while (result.done < size) {
    const ssize_t n = call(result.done);
    if (n > 0) {
      result.done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) {
      // The end of the data; a write that takes nothing is a failure of the device.
      if (events == POLLOUT) result.error = EIO;
      break;
    }
    const int error = errno;
    if (error == EINTR) continue;
    if ((error == EAGAIN || error == EWOULDBLOCK) && ready(fd, events, stall_ms)) continue;
    result.error = error;
    break;
  }
  return result;
}

}  // namespace

ssize_t read_some(int fd, void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

Transfer read_full(int fd, void* buffer, std::size_t size, std::int64_t at, int stall_ms) {
  auto* bytes = static_cast<char*>(buffer);
  return transfer(fd, size, POLLIN, stall_ms, [&](std::size_t done) {
    return at < 0 ? ::read(fd, bytes + done, size - done)
                  : positionedRead(fd, bytes + done, size - done, at + std::int64_t(done));
  });
}

Transfer write_all(int fd, const void* bytes, std::size_t size, std::int64_t at, int stall_ms) {
  const auto* from = static_cast<const char*>(bytes);
  if (at >= 0) {
    // Only a file with positions takes a positioned write: never a pipe or a socket.
    return transfer(fd, size, POLLOUT, stall_ms, [&](std::size_t done) {
      return positionedWrite(fd, from + done, size - done, at + std::int64_t(done));
    });
  }
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const Transfer result = transfer(fd, size, POLLOUT, stall_ms, [&](std::size_t done) {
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

}  // namespace brevanic::platform
