#include "platform/memory_status.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/environment_number.h"
#include "platform/regular_file.h"

namespace brevanic::platform {

namespace {

// The figure of a line's rest as strtoll reads it (blanks, a sign, digits; the rest
// ignored) in bytes: -1 without digits or below 0, INT64_MAX past it. Digit by digit: the
// C library's conversion runs nowhere else before the first frame.
int64_t kilobytes_to_bytes(std::string_view rest) {
  std::size_t at = 0;
  while (at < rest.size() && (rest[at] == ' ' || (rest[at] >= '\t' && rest[at] <= '\r'))) ++at;
  const bool negative = at < rest.size() && rest[at] == '-';
  if (at < rest.size() && (rest[at] == '-' || rest[at] == '+')) ++at;
  const std::size_t digits = at;
  int64_t kilobytes = 0;
  for (; at < rest.size() && rest[at] >= '0' && rest[at] <= '9'; ++at) {
    if (kilobytes > INT64_MAX / 1024) continue;  // past INT64_MAX bytes already
    kilobytes = kilobytes * 10 + (rest[at] - '0');
  }
  if (at == digits || (negative && kilobytes != 0)) return -1;
  return kilobytes > INT64_MAX / 1024 ? INT64_MAX : kilobytes * 1024;
}

}  // namespace

int64_t available_memory_in(std::string_view meminfo) {
  // Lines of "name:", blanks, a figure and its unit; of each the start is kept, and only the
  // start of a line (not the rest of a long one) is taken for a name.
  constexpr std::string_view kName = "MemAvailable:";
  char line[256];
  while (!meminfo.empty()) {
    const std::size_t end = std::min(meminfo.find('\n'), meminfo.size());
    const std::size_t length = std::min(end, sizeof line - 1);
    meminfo.copy(line, length);
    line[length] = '\0';
    meminfo.remove_prefix(std::min(end + 1, meminfo.size()));
    if (std::string_view(line, length).substr(0, kName.size()) == kName)
      return kilobytes_to_bytes(std::string_view(line, length).substr(kName.size()));
  }
  return -1;
}

int64_t available_physical_memory() {
  if (std::optional<int64_t> value = environment_number("BREVANIC_AVAILABLE_MEMORY"))
    return *value;
  // Read with plain system calls: the C library's streams run nowhere else at start-up.
  const std::optional<std::string> text = read_regular_file("/proc/meminfo", 1 << 20);
  return text ? available_memory_in(*text) : -1;
}

}  // namespace brevanic::platform
