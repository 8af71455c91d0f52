// System.exit's native: the class side ends with the status.
#include <cstdint>

#include "kernel/threads/vm_exit.h"

// @native java.lang.System.requestExit (I)V
extern "C" void brevanic_lang_requestExit(std::int32_t status) { brevanic::kernel::requestExit(status); }
