@ The native methods the start of the class side implements: each symbol the class image
@ binds a native to enters its C++ body through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_vm_VMStartup__requestRunState___7II_8I, brevanic_runtime_requestRunState
        KERNEL_ENTRY native_com_vorx_vm_VMStartup__enterRunState___7II_8V, brevanic_runtime_enterRunState
        .ltorg
        .section .note.GNU-stack,"",%progbits
