// The natives of com.vorx.vm.VMStartup: the run-state hand-shake of the class side that
// runs (runtime/vm_start.h keeps it).
#include <cstdint>

#include "runloop/class_run_state.h"
#include "runtime/vm_start.h"

namespace runtime = brevanic::runtime;

// @native com.vorx.vm.VMStartup.requestRunState (II)I
extern "C" std::int32_t brevanic_runtime_requestRunState(std::int32_t state, std::int32_t status) {
  return runtime::classRunState().requestRunState(state, status);
}

// @native com.vorx.vm.VMStartup.enterRunState (II)V
extern "C" void brevanic_runtime_enterRunState(std::int32_t state, std::int32_t status) {
  runtime::classRunState().enterRunState(state, status);
}
