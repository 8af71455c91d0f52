#pragma once
// Where the runtime routines compiled code calls lie in this process: what a compile on the
// device links its calls and data words to.
#include <cstdint>

#include "compiler/codegen/runtime_entry.h"

namespace brevanic::suites {

std::uint32_t runtimeEntryAddress(codegen::RuntimeEntry entry);

}  // namespace brevanic::suites
