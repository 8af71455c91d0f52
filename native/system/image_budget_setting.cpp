/*
 * Parses a byte limit written as decimal digits with an optional binary suffix, answering 0 for
 * what it refuses.
 */
#include "system/image_budget_setting.h"

namespace brevanic::system {

std::uint64_t parseImageBufferLimit(const char* value) {
  if (value == nullptr || *value < '0' || *value > '9') return 0;
  std::uint64_t number = 0;
  const char* p = value;
  for (; *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + static_cast<std::uint64_t>(*p - '0');
    // Checked at each digit, so the number stays below 2^31 and a shift by 20 cannot overflow 64
    // bits.
    if (number > 0x7FFFFFFF) return 0;
  }
  unsigned shift = 0;
  if (*p == 'K' || *p == 'k') {
    shift = 10;
    ++p;
  } else if (*p == 'M' || *p == 'm') {
    shift = 20;
    ++p;
  }
  if (*p != '\0') return 0;
  const std::uint64_t limit = number << shift;
  return limit > 0x7FFFFFFF || limit < kLeastImageBudget ? 0 : limit;
}

}  // namespace brevanic::system
