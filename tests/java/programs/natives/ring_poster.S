@ The test natives of the EventRing program, entered through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_EventRing__postOnce___7I_8Z, brevanic_test_postOnce
        KERNEL_ENTRY native_EventRing__startPoster___7I_8V, brevanic_test_startPoster
        .ltorg
        .section .note.GNU-stack,"",%progbits
