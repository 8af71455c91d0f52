/*
 * Keeps the number of the first stop signal in a flag that the handler sets and noted_stop_signal
 * reads without clearing.
 */
#include "platform/stop_signals.h"

#include <signal.h>

namespace brevanic::platform {
namespace {

volatile sig_atomic_t noted = 0;

void note(int number) {
  if (noted == 0) noted = number;
}

}  // namespace

void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = note;
  // Interrupted system calls that can be restarted go on instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int noted_stop_signal() { return noted; }

}  // namespace brevanic::platform
