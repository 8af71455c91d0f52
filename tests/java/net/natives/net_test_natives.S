@ The test natives of net.TestProperties, entered through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_net_TestProperties__set___7Ljava_lang_String_4Ljava_lang_String_4_8V, brevanic_net_test_setProperty
        .ltorg
        .section .note.GNU-stack, "", %progbits
