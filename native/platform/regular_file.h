// Opening a file that outside input names (a path a program, a JAD, a setting or another
// process put there): only a regular file is ever opened. The open itself never waits, so a
// named pipe without a writer, a device or a folder where a file is expected is refused at
// once instead of holding the calling thread (on the VM thread: every class thread).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevanic::platform {

// open(2) with `flags` (O_CLOEXEC is added), answering the descriptor of a regular file in
// blocking mode, or -1 with errno set: the open's own error, EISDIR for a folder, EINVAL for
// any other kind of file.
int open_regular_file(const char* path, int flags, mode_t mode = 0);

// The whole contents of a regular file, read through open_regular_file; none when it cannot
// be opened or read, or holds more than `limit` bytes.
std::optional<std::string> read_regular_file(const std::string& path, std::size_t limit);

// The same into the caller's vector, read in place (sized from the file's length, so a large
// file is not copied on its way): its contents replaced, true; or false with errno set, EFBIG
// when the file holds more than `limit` bytes (none beyond limit + 1 are read).
bool read_regular_file(const std::string& path, std::size_t limit,
                       std::vector<std::uint8_t>& contents);

// Writes `contents` as the whole of the regular file at `path`, made (or left) readable and
// writable by its owner alone (0600), whatever the umask: the runtime's own files. False,
// with errno set, when it cannot be opened or written.
bool write_private_file(const std::string& path, std::string_view contents);

}  // namespace brevanic::platform
