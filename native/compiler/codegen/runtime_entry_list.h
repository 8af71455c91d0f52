// The runtime routines compiled code calls and their linker symbols, one line each in the
// order of RuntimeEntry: the host image names them by symbol, the device takes their
// addresses.
#pragma once

#define BREVANIC_RUNTIME_ENTRIES(X) \
  X(TrapNullPointer, "trapNullPointer") \
  X(TrapArrayIndex, "trapArrayIndex") \
  X(TrapStringIndex, "trapStringIndex") \
  X(ErrorTrap, "trapError") \
  X(NoClassDefTrap, "trapNoClassDef") \
  X(LinkErrorTrap, "trapLinkError") \
  X(StackOverflow, "stackOverflow") \
  X(StackOverflowLargeFrame, "stackOverflowLargeFrame") \
  X(MonitorEnter, "monitorEnter") \
  X(MonitorExit, "monitorExit") \
  X(Reschedule, "pollReschedule") \
  X(EnsureInitialized, "ensureInitialized") \
  X(LookupInterfaceMethod, "lookupInterfaceMethod") \
  X(SaveNativeCallRegisters, "saveNativeCallRegisters") \
  X(NewObject, "Heap.newObject") \
  X(NewArray, "Heap.newArray") \
  X(NewArrayOfArrays, "Heap.newArrayOfArrays") \
  X(CheckCast, "TypeCheck.checkCast") \
  X(IsInstance, "TypeCheck.isInstance") \
  X(CheckArrayStore, "TypeCheck.checkArrayStore") \
  X(ThrowException, "throwException") \
  X(IntDivide, "intDivide") \
  X(IntRemainder, "intRemainder") \
  X(LongAdd, "longAdd") \
  X(LongSubtract, "longSubtract") \
  X(LongMultiply, "longMultiply") \
  X(LongDivide, "longDivide") \
  X(LongRemainder, "longRemainder") \
  X(LongAnd, "longAnd") \
  X(LongOr, "longOr") \
  X(LongXor, "longXor") \
  X(LongNegate, "longNegate") \
  X(LongShiftLeft, "longShiftLeft") \
  X(LongShiftRight, "longShiftRight") \
  X(LongShiftRightUnsigned, "longShiftRightUnsigned") \
  X(LongCompare, "longCompare") \
  X(FloatAdd, "floatAdd") \
  X(FloatSubtract, "floatSubtract") \
  X(FloatMultiply, "floatMultiply") \
  X(FloatDivide, "floatDivide") \
  X(FloatRemainder, "floatRemainder") \
  X(FloatNegate, "floatNegate") \
  X(FloatCompareL, "floatCompareL") \
  X(FloatCompareG, "floatCompareG") \
  X(DoubleAdd, "doubleAdd") \
  X(DoubleMultiply, "doubleMultiply") \
  X(DoubleDivide, "doubleDivide") \
  X(DoubleRemainder, "doubleRemainder") \
  X(DoubleNegate, "doubleNegate") \
  X(DoubleCompareL, "doubleCompareL") \
  X(DoubleCompareG, "doubleCompareG") \
  X(IntToFloat, "intToFloat") \
  X(LongToFloat, "longToFloat") \
  X(FloatToInt, "floatToInt") \
  X(FloatToLong, "floatToLong") \
  X(IntToDouble, "intToDouble") \
  X(LongToDouble, "longToDouble") \
  X(FloatToDouble, "floatToDouble") \
  X(DoubleToInt, "doubleToInt") \
  X(DoubleToLong, "doubleToLong") \
  X(DoubleToFloat, "doubleToFloat") \
  X(ArrayCopyPrimitive, "arrayCopyPrimitive")
