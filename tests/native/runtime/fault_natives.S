@ The test natives of the Crash program, entered through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_Crash__fault___7I_8V, brevanic_test_fault
        KERNEL_ENTRY native_Crash__unmapped___7_8Ljava_lang_Object_4, brevanic_test_unmapped
        .ltorg
        .section .note.GNU-stack, "", %progbits
