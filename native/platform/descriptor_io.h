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
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brevanic::platform {

struct Transfer {
  std::size_t done = 0;
  int error = 0;
};

// One read(2), made again when a signal interrupts it: the bytes read (fewer than asked for
// whenever fewer are there), 0 at the end, or -1 with errno set. For a reader that waits
// between reads itself and takes whatever has come.
ssize_t read_some(int fd, void* buffer, std::size_t size);

// Reads `size` bytes into `buffer`, or as many as there are before the end.
Transfer read_full(int fd, void* buffer, std::size_t size, std::int64_t at = -1,
                   int stall_ms = -1);

// Writes all `size` bytes.
Transfer write_all(int fd, const void* bytes, std::size_t size, std::int64_t at = -1,
                   int stall_ms = -1);

inline Transfer write_all(int fd, std::string_view bytes) {
  return write_all(fd, bytes.data(), bytes.size());
}

}  // namespace brevanic::platform
