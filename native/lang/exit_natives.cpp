// System.exit's native: the class side ends with the status.
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "kernel/threads/vm_exit.h"

namespace k = brevanic::kernel;

// @native java.lang.System.requestExit (I)V
extern "C" k::NativeResult brevanic_lang_requestExit(k::NativeWords words) {
  return k::nativeCall<1>(words, [](const auto& args) {
    const std::int32_t status = args.intAt(0);
    brevanic::kernel::requestExit(status);
  });
}
