// SIGINT and SIGTERM while no one else takes them: from the process's start until the
// window's handlers do (uithread/signal_requests.h, which then acts on a stop noted here)
// and after they give the signals back. The signal is only noted, so a stop that comes while
// the start brings files in, or before the VM answers signals, is neither lost nor the
// default action that ends the process where it stands: whoever comes next says what became
// of the command.
#pragma once

namespace brevanic::platform {

// Installs the noting handlers for SIGINT and SIGTERM.
void catch_stop_signals();

// The number of the first stop signal noted; 0 while none came.
int noted_stop_signal();

}  // namespace brevanic::platform
