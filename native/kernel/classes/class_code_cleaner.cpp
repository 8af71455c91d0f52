#include "kernel/classes/class_code_cleaner.h"

#include "kernel/calls/call_in.h"
#include "kernel/classes/type_check.h"
#include "layout/class_layout.h"

namespace brevanic::kernel {

void ClassCodeCleaner::cleanUp(Address object) noexcept {
  if (brevanic_currentContext == nullptr) return;
  Address group = interfaceGroup(object, interface_);
  if (group == 0) return;
  Address code = wordAt(group + 4 * kInterfaceGroupFirstMethodWord);
  callJava(currentContext(), code, {object});
}

}  // namespace brevanic::kernel
