#include "kernel/heap/identity_hash.h"

namespace brevanic::kernel {

std::int32_t identityHashCode(ObjectHeader& object, IdentityHashGenerator& generator) {
  if ((object.status & kHashMask) == 0) object.status |= generator.step() << kHashShift;
  return static_cast<std::int32_t>(object.status) >> kHashShift;
}

}  // namespace brevanic::kernel
