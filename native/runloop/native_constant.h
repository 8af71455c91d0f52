// The one number the native layer hands the class side at start: the bytes of the state
// buffer that an asynchronous native call keeps between its calls, the kernel's own
// constant (kernel/calls/async_native_call.h).
#pragma once

#include <cstdint>

#include "kernel/calls/async_native_call.h"

namespace brevanic::runloop {

constexpr std::int32_t OPL_os_nativeConstant() { return kernel::kAsyncStateBufferBytes; }

}  // namespace brevanic::runloop
