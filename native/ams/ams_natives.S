@ The natives of the application manager's classes: each symbol the class image binds a
@ native to enters its C++ body (ams_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_ams_AmsEventQueue__create___7_8I, brevanic_ams_createEventQueue
        KERNEL_ENTRY native_com_vorx_ams_AmsEventQueue__destroy___7_8I, brevanic_ams_destroyEventQueue
        KERNEL_ENTRY native_com_vorx_ams_RuntimeImageProvider__picture___7Ljava_lang_String_4_8_3B, brevanic_ams_picture
        KERNEL_ENTRY native_com_vorx_ams_Localizer__nativeText___7I_8Ljava_lang_String_4, brevanic_ams_localizedText
        KERNEL_ENTRY native_com_vorx_ams_Main__keepCommandState___7_3B_8I, brevanic_ams_keepCommandState
        KERNEL_ENTRY native_com_vorx_ams_Main__takeCommandState___7_8_3B, brevanic_ams_takeCommandState
        .ltorg
        .section .note.GNU-stack, "", %progbits
