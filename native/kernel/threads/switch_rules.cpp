/*
 * Debug-build check that switchTo makes before it swaps stacks: a nonzero NoGcScope depth or a C++
 * exception being handled stops the VM.
 */
#include "kernel/threads/switch_rules.h"

#include <exception>

#include "system/fatal.h"

namespace brevanic::kernel {

void checkSwitchRules() {
#ifndef NDEBUG
  if (NoGcScope::depth() != 0) {
    system::OPL_os_fatalError(u"Thread switch while raw heap pointers are held");
  }
  if (std::current_exception()) {
    system::OPL_os_fatalError(u"Thread switch inside a C++ catch handler");
  }
#endif
}

}  // namespace brevanic::kernel
