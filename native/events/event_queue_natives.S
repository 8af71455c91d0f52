@ The natives of com.vorx.midp.NativeEventQueue: each symbol the class image binds a native
@ to enters its C++ body (event_queue_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_midp_NativeEventQueue__cacheDataPointer___7_8V, brevanic_events_cacheDataPointer
        KERNEL_ENTRY native_com_vorx_midp_NativeEventQueue__create___7_8Lcom_vorx_midp_NativeEventQueue_4, brevanic_events_createQueue
        KERNEL_ENTRY native_com_vorx_midp_NativeEventQueue__orderMemory___7_8V, brevanic_events_orderMemory
        KERNEL_ENTRY native_com_vorx_midp_NativeEventQueue__putShared___7I_8V, brevanic_events_putShared
        KERNEL_ENTRY native_com_vorx_midp_NativeEventQueue__registerWithNative___7Lcom_vorx_midp_NativeEventQueue_4_8V, brevanic_events_registerWithNative
        KERNEL_ENTRY native_com_vorx_midp_NativeEventQueue__unregisterFromNative___7_8V, brevanic_events_unregisterFromNative
        .ltorg
        .section .note.GNU-stack,"",%progbits
