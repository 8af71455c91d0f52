/*
 * Passes the range, its end exclusive, to the compiler's cache-clearing builtin.
 */
#include "platform/instruction_cache.h"

namespace brevanic::platform {

void OPL_os_flushInstructionCache(void* address, size_t length) {
  char* begin = static_cast<char*>(address);
  __builtin___clear_cache(begin, begin + length);
}

}  // namespace brevanic::platform
