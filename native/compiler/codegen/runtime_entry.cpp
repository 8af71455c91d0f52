#include "compiler/codegen/runtime_entry.h"

namespace brevanic::codegen {

std::string_view runtimeEntrySymbol(RuntimeEntry entry) {
  switch (entry) {
    case RuntimeEntry::TrapNullPointer: return "trapNullPointer";
    case RuntimeEntry::TrapArrayIndex: return "trapArrayIndex";
    case RuntimeEntry::ErrorTrap: return "trapError";
    case RuntimeEntry::NoClassDefTrap: return "trapNoClassDef";
    case RuntimeEntry::StackOverflow: return "stackOverflow";
    case RuntimeEntry::StackOverflowLargeFrame: return "stackOverflowLargeFrame";
    case RuntimeEntry::MonitorEnter: return "monitorEnter";
    case RuntimeEntry::MonitorExit: return "monitorExit";
    case RuntimeEntry::Reschedule: return "pollReschedule";
    case RuntimeEntry::RescheduleFlag: return "rescheduleFlag";
    case RuntimeEntry::EnsureInitialized: return "ensureInitialized";
    case RuntimeEntry::LookupInterfaceMethod: return "lookupInterfaceMethod";
    case RuntimeEntry::SaveNativeCallRegisters: return "saveNativeCallRegisters";
    case RuntimeEntry::Count: break;
  }
  return {};
}

}  // namespace brevanic::codegen
