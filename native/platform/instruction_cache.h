// Code written as data becomes code: after writing instructions, the writer flushes their
// range so that the processor fetches what was written (on ARM the data cache is cleaned
// and the instruction cache invalidated for the range; x86 needs nothing).
#pragma once

#include <cstddef>

namespace brevanic::platform {

void OPL_os_flushInstructionCache(void* address, size_t length);

}  // namespace brevanic::platform
