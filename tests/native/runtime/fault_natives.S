@ The test native of the Crash program, entered through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_Crash__fault___7I_8V, brevanic_test_fault
        .ltorg
        .section .note.GNU-stack, "", %progbits
