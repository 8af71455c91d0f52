/*
 * Parses an environment variable strictly, so a malformed override counts as unset.
 */
#include "platform/environment_number.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace brevanic::platform {

std::optional<int64_t> environment_number(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0')
    return std::nullopt;
  int64_t value = 0;
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, value);
  // "12k" stops short of the end, and a number past int64_t sets error; both give nothing.
  if (error != std::errc() || stop != end || value < 0)
    return std::nullopt;
  return value;
}

}  // namespace brevanic::platform
