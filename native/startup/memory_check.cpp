/*
 * Turns too little memory for the object heap into a message, and enough or unknown memory into an
 * empty string.
 */
#include "startup/memory_check.h"

#include <cstdio>

#include "startup/options.h"

namespace brevanic::startup {

std::string memoryShortage(int64_t available, int32_t heapSize) {
  // Summed in 64 bits, since a heap size near the int32_t limit would overflow.
  const int64_t need = static_cast<int64_t>(heapSize > 0 ? heapSize : kMaxHeapSize) + 65536;
  if (available < 0 || available > need)
    return {};
  char message[80];
  std::snprintf(message, sizeof message, "Memory not enough : avil %d, need %d",
                static_cast<int>(available), static_cast<int>(need));
  return message;
}

}  // namespace brevanic::startup
