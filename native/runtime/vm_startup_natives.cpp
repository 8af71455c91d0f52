// The natives of com.vorx.vm.VMStartup: the run-state hand-shake of the class side that
// runs (runtime/vm_start.h keeps it).
#include <cstdint>

#include "kernel/calls/native_call.h"
#include "runloop/class_run_state.h"
#include "runtime/vm_start.h"

namespace k = brevanic::kernel;

namespace runtime = brevanic::runtime;

// @native com.vorx.vm.VMStartup.requestRunState (II)I
extern "C" k::NativeResult brevanic_runtime_requestRunState(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) -> std::int32_t {
    const std::int32_t state = args.intAt(0);
    const std::int32_t status = args.intAt(1);
    return runtime::classRunState().requestRunState(state, status);
  });
}

// @native com.vorx.vm.VMStartup.enterRunState (II)V
extern "C" k::NativeResult brevanic_runtime_enterRunState(k::NativeWords words) {
  return k::nativeCall<2>(words, [](const auto& args) {
    const std::int32_t state = args.intAt(0);
    const std::int32_t status = args.intAt(1);
    runtime::classRunState().enterRunState(state, status);
  });
}

// @native com.vorx.vm.VMStartup.watchRunState ()V
extern "C" k::NativeResult brevanic_runtime_watchRunState(k::NativeWords words) {
  return k::nativeCall<0>(words, [](const auto&) { runtime::classRunState().watch(); });
}
