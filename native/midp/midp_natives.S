@ The native methods of the MIDlet runtime's classes: each symbol the class image binds a
@ native to enters its C++ body through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_midp_MIDletMap__currentTask___7_8Lcom_vorx_midp_MIDletMap_4, brevanic_midp_currentTask
        KERNEL_ENTRY native_com_vorx_midp_MIDletMap__setCurrentTask___7Lcom_vorx_midp_MIDletMap_4_8V, brevanic_midp_setCurrentTask
        KERNEL_ENTRY native_com_vorx_midp_events_TimedEventLoop__monotonicMicros___7_8J, brevanic_midp_monotonicMicros
        KERNEL_ENTRY native_com_vorx_midp_PlatformRequests__openUrl___7Ljava_lang_String_4_8I, brevanic_midp_openUrl
        .ltorg
