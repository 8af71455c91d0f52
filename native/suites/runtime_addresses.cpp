#include "suites/runtime_addresses.h"

#include "compiler/codegen/runtime_entry_list.h"

#define BREVANIC_DECLARE_ENTRY(entry, symbol) extern "C" char runtime_##entry[] __asm__(symbol);
BREVANIC_RUNTIME_ENTRIES(BREVANIC_DECLARE_ENTRY)
#undef BREVANIC_DECLARE_ENTRY

namespace brevanic::suites {

std::uint32_t runtimeEntryAddress(codegen::RuntimeEntry entry) {
  switch (entry) {
#define BREVANIC_ENTRY_ADDRESS(entry, symbol) \
  case codegen::RuntimeEntry::entry:          \
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(runtime_##entry));
    BREVANIC_RUNTIME_ENTRIES(BREVANIC_ENTRY_ADDRESS)
#undef BREVANIC_ENTRY_ADDRESS
    case codegen::RuntimeEntry::Count: break;
  }
  return 0;
}

}  // namespace brevanic::suites
