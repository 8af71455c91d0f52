// Writing to a path the user named (the "-snapshot" file, the debug log, the sound output's
// WAV files). One opening serves them all, and it writes a name the way the kernel would:
//
//   - A name of one of the process's own descriptors ("/dev/stdout", "/dev/stderr",
//     "/dev/stdin", "/dev/fd/N", "/proc/self/fd/N", "/proc/thread-self/fd/N",
//     "/proc/<this process>/fd/N") is written through that descriptor: its file position and
//     append mode hold, so standard output redirected into a file ("> run.log" or
//     ">> run.log") gets the bytes after the lines it holds, nothing is replaced. A
//     descriptor that is not open, not open for writing, or that the runtime opened for
//     itself (close-on-exec) is refused.
//   - A symbolic link is opened by the kernel, whose protections apply (a link that another
//     user planted in a sticky world-writable folder is refused where the system protects
//     such links), and written into where it leads: a regular file there is truncated (or
//     appended to), never replaced by a rename. Links are never followed here by hand.
//   - A regular file, or a name not there yet, is replaced whole by `write_named_file`: the
//     bytes go into a new file in the same folder, which is renamed over the name once it is
//     written, so a reader never sees half a file (a replaced file keeps its mode). A stream
//     (`open_named_output`) opens it in place, truncated or appended to.
//   - A character device or a named pipe is written into as it stands. A named pipe nobody
//     reads is refused at once (the open never waits for a reader), and a reader that goes
//     away fails the write (EPIPE), never the process.
//   - A folder, a block device and a socket are refused, each named for what it is.
//
// Failures answer the reason as a text of our own or strerror's (empty on success).
#pragma once

#include <string>
#include <string_view>

namespace brevanic::platform {

// Writes `bytes` as the whole of the file at `path` (through a descriptor or a device: as
// its next bytes).
std::string write_named_file(const std::string& path, std::string_view bytes);

// Why nothing can be written at `path`, without writing anything: a descriptor that cannot
// take the bytes, a folder, a block device or socket, a link the kernel will not follow, a
// regular file (or new name) whose folder is missing or not writable; empty when it looks
// writable.
std::string named_output_problem(const std::string& path);

// Opens the path for writing in place, as a stream: a regular file (or a new one) is
// truncated, or with `append` appended to; a descriptor's name gives a copy of that
// descriptor; a device or named pipe is opened as it stands. Answers the descriptor
// (close-on-exec, blocking), or -1 with `reason` set.
int open_named_output(const std::string& path, bool append, std::string& reason);

}  // namespace brevanic::platform
