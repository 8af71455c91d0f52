// The process's push registrations: one list, its file in the application manager's base
// folder, its socket entries listening through the process's socket layer and the run
// loop's timed waiters.
#pragma once

#include "push/push_list.h"

namespace brevanic::push {

// Made on first use, after the file layer started (the file's place comes from it).
PushList& processPushList();

}  // namespace brevanic::push
