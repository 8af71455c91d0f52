#include "compiler/codegen/runtime_entry.h"

#include "compiler/codegen/runtime_entry_list.h"

namespace brevanic::codegen {

namespace {

#define BREVANIC_COUNT_ENTRY(entry, symbol) +1
static_assert(0 BREVANIC_RUNTIME_ENTRIES(BREVANIC_COUNT_ENTRY) == int(RuntimeEntry::Count),
              "every runtime entry has a symbol");
#undef BREVANIC_COUNT_ENTRY

}  // namespace

std::string_view runtimeEntrySymbol(RuntimeEntry entry) {
  switch (entry) {
#define BREVANIC_ENTRY_SYMBOL(entry, symbol) \
  case RuntimeEntry::entry:                  \
    return symbol;
    BREVANIC_RUNTIME_ENTRIES(BREVANIC_ENTRY_SYMBOL)
#undef BREVANIC_ENTRY_SYMBOL
    case RuntimeEntry::Count: break;
  }
  return {};
}

}  // namespace brevanic::codegen
