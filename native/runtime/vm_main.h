// The VM thread's work once the directory properties are set: the run loop over the class
// side of the linked image, with the services around it (the file layer, the UI thread and
// its main window, which a second instance's request to come to the front activates).
//
// BREVANIC_TEST_EXIT=1 selects the test exit mode of scripts and tests: the class side is
// never started again and its end status becomes the process's exit status. Otherwise the
// status is 0 once the run loop has ended, or 1 when the application manager ended it after
// a failed command-line operation.
#pragma once

#include "startup/process_start.h"

namespace brevanic::runtime {

int runVm(startup::StartBlock& block);

}  // namespace brevanic::runtime
