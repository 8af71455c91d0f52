// A stop (SIGINT, SIGTERM, the window closed) that came before the class side started the
// command given: the start (before the VM thread) or the VM thread (before the run loop
// started the class side) says what became of it, instead of a silent end: the install was
// interrupted, or the command is not carried out. Either ends the program with status 1,
// and the host files brought into the device for the command (host_install.h) go, since no
// install will ever use them.
#pragma once

#include <string>

#include "startup/process_start.h"

namespace brevanic::startup {

// The reason to give, without "brevanic: "; empty when no command was given (a plain start
// that was stopped has nothing to report). `preinstallPending`: the device's preinstall
// (StartBlock::preinstall, or the manager's arguments themselves) had not ended.
std::string stoppedCommandReason(const StartBlock& block, bool preinstallPending);

// Deletes the folders the start made for the command's host files.
void removeHostCopies(const StartBlock& block);

}  // namespace brevanic::startup
