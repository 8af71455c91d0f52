#include "kernel/threads/vm_exit.h"

#include "kernel/threads/thread_scheduler.h"

namespace brevanic::kernel {

namespace {

// Class code runs on the VM thread only, so plain words do.
bool requested = false;
std::int32_t status = 0;

}  // namespace

void requestExit(std::int32_t code) {
  status = code;
  requested = true;
  if (ThreadScheduler::exists()) ThreadScheduler::instance().wakeNative();
}

bool exitRequested() { return requested; }

std::int32_t exitStatus() { return status; }

void clearExitRequest() {
  requested = false;
  status = 0;
}

}  // namespace brevanic::kernel
