// The runtime routines and kernel words compiled code refers to. The generator names them
// by this enumeration only; a back end turns one into a linker symbol (host image) or an
// address (device).
#pragma once

#include <cstdint>
#include <string_view>

namespace brevanic::codegen {

enum class RuntimeEntry : uint16_t {
  // Traps, called by BL from the faulting place.
  TrapNullPointer,
  TrapArrayIndex,
  ErrorTrap,            // entry of methods without code, of failed methods
  NoClassDefTrap,       // entry of methods whose references could not be resolved
  // Prologue and epilogue.
  StackOverflow,            // BLHI after CMP sl, sp
  StackOverflowLargeFrame,  // BLHI after CMP sl, r0; answers the frame's new sp in r0
  MonitorEnter,             // object in r0
  MonitorExit,              // object in r0
  Reschedule,               // the scheduler's poll entry; preserves every register
  RescheduleFlag,           // data: the word the time-slice timer sets
  EnsureInitialized,        // class record in r0; branched to (not called) by initialiser guards
  LookupInterfaceMethod,    // receiver in r0, interface record in ip; answers the group in ip
  SaveNativeCallRegisters,  // before a direct native call
  Count,
};

// The linker symbol of an entry (the name the kernel defines).
std::string_view runtimeEntrySymbol(RuntimeEntry entry);

}  // namespace brevanic::codegen
