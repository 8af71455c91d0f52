#include "compiler/link/record_flags.h"

#include "layout/class_layout.h"

namespace brevanic::compiler::link {

std::uint32_t recordFlags(const LinkClass& c, RecordKind kind) {
  namespace flags = kernel::class_flags;
  std::uint32_t f = c.isArray() ? flags::kArrayAccess : (c.flags & flags::kAccessMask);
  f |= c.flags & (flags::kPrimitive | flags::kArray | flags::kThrowable | flags::kNativeResource);
  // Array classes need no initialisation.
  if (kind.initialisedLazily && !c.isArray()) {
    f |= flags::kStateImage16 | flags::kInitNotFailed | flags::kLoaded;
  } else {
    f |= flags::kImageClassState | flags::kNoInitCheck;
  }
  if (kind.named) f |= flags::kNamed;
  if (kind.visibleByName) f |= flags::kVisibleByName;
  for (const MethodDesc& m : c.methods) {
    if (m.owner != &c || m.name != "<init>" || m.descriptor != "()V") continue;
    if ((m.flags & flags::kPublic) && (c.flags & flags::kPublic)) f |= flags::kNewInstanceAnyPackage;
    if (m.flags & classfile::acc::kPrivate) f |= flags::kNewInstanceRefused;
  }
  return f;
}

}  // namespace brevanic::compiler::link
