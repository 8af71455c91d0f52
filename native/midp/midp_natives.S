@ The native methods of the MIDlet runtime's classes: each symbol the class image binds a
@ native to enters its C++ body through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_midp_MIDletMap__currentTaskId___7_8I, brevanic_midp_currentTaskId
        KERNEL_ENTRY native_com_vorx_midp_MIDletMap__setCurrentTaskId___7I_8V, brevanic_midp_setCurrentTaskId
        KERNEL_ENTRY native_com_vorx_midp_events_TimedEventLoop__monotonicMicros___7_8J, brevanic_midp_monotonicMicros
        KERNEL_ENTRY native_com_vorx_midp_PlatformRequests__openUrl___7Ljava_lang_String_4_8I, brevanic_midp_openUrl
        .ltorg
