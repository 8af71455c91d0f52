@ The test natives of the NativeEvents program, entered through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_NativeEvents__postFromAnotherThread___7II_8V, brevanic_test_postFromAnotherThread
        .ltorg
