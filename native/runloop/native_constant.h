// The one number the native layer hands the kernel at start: the bytes of the state buffer
// that an asynchronous native call keeps between its calls (kernel/calls/async_native_call.h).
#pragma once

#include <cstdint>

namespace brevanic::runloop {

constexpr std::int32_t OPL_os_nativeConstant() { return 128; }

}  // namespace brevanic::runloop
