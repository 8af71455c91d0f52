@ The natives of com.vorx.midp.DeviceKeys and com.vorx.midp.DeviceControlNatives: each
@ symbol the class image binds a native to enters its C++ body (keys_natives.cpp) through
@ the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_midp_DeviceControlNatives__nativeSetDeviceState___7II_8Z, brevanic_keys_setDeviceState
        KERNEL_ENTRY native_com_vorx_midp_DeviceControlNatives__nativeStartDevice___7II_8Z, brevanic_keys_startDevice
        KERNEL_ENTRY native_com_vorx_midp_DeviceKeys__gameAction___7I_8I, brevanic_keys_gameAction
        KERNEL_ENTRY native_com_vorx_midp_DeviceKeys__isFeatureSupported___7I_8Z, brevanic_keys_isFeatureSupported
        KERNEL_ENTRY native_com_vorx_midp_DeviceKeys__keyCodeForKey___7I_8I, brevanic_keys_keyCodeForKey
        KERNEL_ENTRY native_com_vorx_midp_DeviceKeys__keyName___7I_8Ljava_lang_String_4, brevanic_keys_keyName
        KERNEL_ENTRY native_com_vorx_midp_DeviceKeys__screenMetrics___7_3I_8V, brevanic_keys_screenMetrics
        KERNEL_ENTRY native_com_vorx_midp_ScreenRotation__queryOrientation___7_8I, brevanic_keys_queryOrientation
        .ltorg
        .section .note.GNU-stack,"",%progbits
