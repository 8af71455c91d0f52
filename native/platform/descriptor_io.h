// Reading and writing a descriptor. Every read or write loop of the runtime goes through
// these, so that each meets a signal, a short count and a full descriptor the same way:
//
//   - A call that a signal interrupts (EINTR) is made again: a signal never fails a transfer
//     and never ends it early, whether or not its handler asked for restarts.
//   - A short count is continued from where it stopped: read_full stops before `size` bytes
//     only at the end of the data, write_all only on an error.
//   - A non-blocking descriptor that has nothing to give or no room (EAGAIN) is waited on
//     (poll) until it has, for at most `stall_ms` each time it stalls (-1: as long as it
//     takes); past that the transfer ends with EAGAIN and the bytes moved so far.
//   - write_all never raises SIGPIPE: a pipe or socket without a reader answers EPIPE.
//   - With a position `at` (0 or more) the transfer is positioned (pread/pwrite at that
//     offset, 64-bit on every target), and the descriptor's own offset is left alone.
//
// Both answer how many bytes moved and, when the transfer ended early for a failure, the
// errno of it (0 otherwise).
//
// A positioned transfer's first call is made inline (a record store's deletion makes five,
// and the call of the out-of-line loop cost each about 35 guest instructions); whatever that
// call leaves undone (a short count, a signal, a stall, an error) goes on out of line in the
// same loop as every other transfer. That call's answer counts as everything moved only when
// it is not negative: a size past the largest signed count would otherwise take the kernel's
// refusal, -1, for the whole size.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brevanic::platform {

struct Transfer {
  std::size_t done = 0;
  int error = 0;
};

namespace descriptor_io {

// Positioned transfers go to the kernel directly: the C library's pread and pwrite are
// cancellation points, whose bookkeeping (two calls and, on ARMv5, an atomic operation each)
// cost a record store's change more than the transfer itself, and no thread of the runtime
// is ever cancelled. The 64-bit position travels as two words, low first; on 32-bit ARM the
// kernel wants the pair in an even register pair, hence the zero word before it.
inline ssize_t positionedRead(int fd, void* bytes, std::size_t count, std::int64_t position) {
#if defined(__arm__)
  return ::syscall(SYS_pread64, fd, bytes, count, 0, static_cast<std::uint32_t>(position),
                   static_cast<std::uint32_t>(static_cast<std::uint64_t>(position) >> 32));
#else
  return ::syscall(SYS_pread64, fd, bytes, count, static_cast<off_t>(position));
#endif
}

inline ssize_t positionedWrite(int fd, const void* bytes, std::size_t count,
                               std::int64_t position) {
#if defined(__arm__)
  return ::syscall(SYS_pwrite64, fd, bytes, count, 0, static_cast<std::uint32_t>(position),
                   static_cast<std::uint32_t>(static_cast<std::uint64_t>(position) >> 32));
#else
  return ::syscall(SYS_pwrite64, fd, bytes, count, static_cast<off_t>(position));
#endif
}

// The transfer's loop, out of line. `first`: the answer of the transfer's first call when the
// caller has made it (errno as that call left it when the answer is negative), else null.
Transfer readLoop(int fd, void* buffer, std::size_t size, std::int64_t at, int stall_ms,
                  const ssize_t* first);
Transfer writeLoop(int fd, const void* bytes, std::size_t size, std::int64_t at, int stall_ms,
                   const ssize_t* first);

}  // namespace descriptor_io

// One read(2), made again when a signal interrupts it: the bytes read (fewer than asked for
// whenever fewer are there), 0 at the end, or -1 with errno set. For a reader that waits
// between reads itself and takes whatever has come.
ssize_t read_some(int fd, void* buffer, std::size_t size);

// Reads `size` bytes into `buffer`, or as many as there are before the end.
inline Transfer read_full(int fd, void* buffer, std::size_t size, std::int64_t at = -1,
                          int stall_ms = -1) {
  if (at >= 0 && size > 0) {
    const ssize_t n = descriptor_io::positionedRead(fd, buffer, size, at);
    if (n >= 0 && static_cast<std::size_t>(n) == size) return {size, 0};
    return descriptor_io::readLoop(fd, buffer, size, at, stall_ms, &n);
  }
  return descriptor_io::readLoop(fd, buffer, size, at, stall_ms, nullptr);
}

// Writes all `size` bytes.
inline Transfer write_all(int fd, const void* bytes, std::size_t size, std::int64_t at = -1,
                          int stall_ms = -1) {
  if (at >= 0 && size > 0) {
    const ssize_t n = descriptor_io::positionedWrite(fd, bytes, size, at);
    if (n >= 0 && static_cast<std::size_t>(n) == size) return {size, 0};
    return descriptor_io::writeLoop(fd, bytes, size, at, stall_ms, &n);
  }
  return descriptor_io::writeLoop(fd, bytes, size, at, stall_ms, nullptr);
}

inline Transfer write_all(int fd, std::string_view bytes) {
  return write_all(fd, bytes.data(), bytes.size());
}

}  // namespace brevanic::platform
