@ The natives of com.vorx.io's JarFile and InflateInputStream: each symbol the class image
@ binds a native to enters its C++ body (jar_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_io_InflateInputStream__end___7I_8V, brevanic_jar_inflaterEnd
        KERNEL_ENTRY native_com_vorx_io_InflateInputStream__inflate___7I_3BII_3BII_8I, brevanic_jar_inflate
        KERNEL_ENTRY native_com_vorx_io_InflateInputStream__init___7_8I, brevanic_jar_inflaterInit
        KERNEL_ENTRY native_com_vorx_io_JarFile__crc32___7_3BII_8I, brevanic_jar_crc32
        .ltorg
        .section .note.GNU-stack, "", %progbits
