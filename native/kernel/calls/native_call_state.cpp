/*
 * Appends a handle to the fixed table and stops the VM rather than write past its end.
 */
#include "kernel/calls/native_call_state.h"

#include "system/fatal.h"

namespace brevanic::kernel {

void NativeCallState::push(Address* slot) {
  if (depth_ == kCapacity) system::OPL_os_fatalError(u"Too many native handles");
  slots_[depth_++] = slot;
}

}  // namespace brevanic::kernel
