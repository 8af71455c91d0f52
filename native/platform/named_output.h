// Writing to a path the user named (the "-snapshot" file, the sound output's WAV files, the
// debug log): only a regular file is ever replaced, unlinked or renamed over.
//
//   - A regular file, or a name not there yet, is replaced whole: the bytes go into a new
//     file in the same folder, which is renamed over the name once it is written, so a
//     reader never sees half a file. A replaced file keeps its mode.
//   - A symbolic link is followed: its target is what is replaced, in the target's folder;
//     the link stays.
//   - A character device, a named pipe, or what /dev/stdout leads to, is written into as it
//     stands. A named pipe nobody reads is refused at once (the open never waits for a
//     reader), and a reader that goes away fails the write (EPIPE), never the process.
//   - A folder, a block device and a socket are refused.
//
// Failures answer the reason as a text of our own or strerror's (empty on success).
#pragma once

#include <string>
#include <string_view>

namespace brevanic::platform {

// Writes `bytes` as the whole of the file at `path`.
std::string write_named_file(const std::string& path, std::string_view bytes);

// Why nothing can be written at `path`, without writing anything: a folder, a block
// device or socket, a regular file (or new name) whose folder is missing or not writable;
// empty when it looks writable.
std::string named_output_problem(const std::string& path);

// Opens the path for writing in place, as a stream: a regular file (or a new one) is
// truncated, or with `append` appended to; a device or named pipe is opened as it stands.
// Answers the descriptor (close-on-exec, blocking), or -1 with `reason` set.
int open_named_output(const std::string& path, bool append, std::string& reason);

// Writes all of `bytes` to the descriptor (EINTR retried; a pipe without a reader answers
// EPIPE instead of raising SIGPIPE). Answers 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes);

}  // namespace brevanic::platform
