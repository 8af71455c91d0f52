// The runtime routines compiled code refers to. The generator names them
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
  TrapStringIndex,
  ErrorTrap,            // entry of methods without code, of failed methods
  NoClassDefTrap,       // entry of methods whose references could not be resolved
  LinkErrorTrap,        // message String in r0, trap kind in r1 (5 Error, 7 NoClassDefFoundError)
  // Prologue and epilogue.
  StackOverflow,            // BLHI after comparing the stack limit with sp
  StackOverflowLargeFrame,  // BLHI after comparing the stack limit with r0; answers the frame's new sp in r0
  MonitorEnter,             // object in r0
  MonitorExit,              // object in r0
  Reschedule,               // the scheduler's poll entry; preserves every register
  EnsureInitialized,        // class record in r0; branched to (not called) by initialiser guards
  LookupInterfaceMethod,    // receiver in r0, interface record in ip; answers the group in ip
  SaveNativeCallRegisters,  // before a direct native call
  // Objects: allocation, type checks, throwing.
  NewObject,         // class record in r0; answers the object
  NewArray,          // length, array class
  NewArrayOfArrays,  // length, the inner array to copy into each element, array class
  CheckCast,         // object, class; answers the object
  IsInstance,        // object, class; answers 0 or 1
  CheckArrayStore,   // array, index, value: stores the value after the type check
  ThrowException,    // object in r0; never returns
  // Integer, long and floating-point arithmetic (words in r0-r3, a long or double low word
  // first; result in r0 or r0:r1).
  IntDivide, IntRemainder,
  LongAdd, LongSubtract, LongMultiply, LongDivide, LongRemainder, LongAnd, LongOr, LongXor,
  LongNegate, LongShiftLeft, LongShiftRight, LongShiftRightUnsigned, LongCompare,
  FloatAdd, FloatSubtract, FloatMultiply, FloatDivide, FloatRemainder, FloatNegate,
  FloatCompareL, FloatCompareG,
  DoubleAdd, DoubleMultiply, DoubleDivide, DoubleRemainder, DoubleNegate, DoubleCompareL,
  DoubleCompareG,
  IntToFloat, LongToFloat, FloatToInt, FloatToLong, IntToDouble, LongToDouble, FloatToDouble,
  DoubleToInt, DoubleToLong, DoubleToFloat,
  // System.arraycopy's common case (copy.S): answers Z set when it copied, else the native
  // is called with the arguments as they were. After the others, so that stored suites keep
  // their ids.
  ArrayCopyPrimitive,
  // String.indexOf(int, int) of a string that is not null (strings.S): answers the index.
  StringIndexOfChar,
  // The lock take of a synchronized method's prologue (object in r0): monitorEnter, except
  // that a take that throws leaves the frame holding nothing, so the unwinding does not
  // release a lock an outer call holds.
  MethodMonitorEnter,
  // StringBuffer.copiedString(value, n) with String's class record in r2 (entries.S):
  // answers a String over a new array holding value's characters 0 .. n - 1.
  CopiedString,
  // StringBuffer.toString() of the buffer in r0, String's class record in r1 (entries.S):
  // answers the String, or 0 with the buffer in r1 when the method must make it.
  BufferToString,
  Count,
};

// The linker symbol of an entry (the name the kernel defines).
std::string_view runtimeEntrySymbol(RuntimeEntry entry);

}  // namespace brevanic::codegen
