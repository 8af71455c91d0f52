@ The natives of the installer's classes: each symbol the class image binds a native to
@ enters its C++ body (install_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_ams_Installer__scanInstallFiles___7_8Ljava_lang_String_4, brevanic_ams_scanInstallFiles
        .ltorg
        .section .note.GNU-stack, "", %progbits
