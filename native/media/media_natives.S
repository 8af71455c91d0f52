@ The natives of com.vorx.media.NativePlayerProxy: each symbol the class image binds a
@ native to enters its C++ body (media_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_media_NativePlayerProxy__checkHandle___7I_8I, brevanic_media_checkHandle
        KERNEL_ENTRY native_com_vorx_media_NativePlayerProxy__control___7IIII_8I, brevanic_media_control
        KERNEL_ENTRY native_com_vorx_media_NativePlayerProxy__createPlayer___7I_3BI_8I, brevanic_media_createPlayer
        KERNEL_ENTRY native_com_vorx_media_NativePlayerProxy__getCapability___7II_8I, brevanic_media_getCapability
        KERNEL_ENTRY native_com_vorx_media_NativePlayerProxy__initNative___7_8I, brevanic_media_initNative
        KERNEL_ENTRY native_com_vorx_media_NativePlayerProxy__openStream___7II_3BIIII_8I, brevanic_media_openStream
        KERNEL_ENTRY native_com_vorx_media_NativePlayerProxy__query___7I_8I, brevanic_media_query
        KERNEL_ENTRY native_com_vorx_media_NativePlayerProxy__shutdownNative___7_8I, brevanic_media_shutdownNative
        KERNEL_ENTRY native_com_vorx_media_NativePlayerProxy__streamWrite___7II_3BIII_8I, brevanic_media_streamWrite
        .ltorg
        .section .note.GNU-stack, "", %progbits
