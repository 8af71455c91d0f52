// The reschedule poll of compiled code (ARM tree): `pollReschedule` in arm/entries.S comes
// here through the trampoline, which gives every register back afterwards.
#include "kernel/calls/exception_support.h"
#include "kernel/threads/execution_context.h"
#include "kernel/threads/thread_scheduler.h"

namespace k = brevanic::kernel;

extern "C" void brevanic_pollReschedule() {
  if (!k::ThreadScheduler::exists()) {
    k::clearSwitch(k::brevanic_pollBlock);
    return;
  }
  k::guardedEntry(k::currentContext(), [] { k::ThreadScheduler::instance().pollReschedule(); });
}
