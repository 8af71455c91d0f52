@ The test natives of midp.ManualClock, KeyPoster and midp.WindowKeys, entered through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_midp_ManualClock__enter___7_8V, brevanic_midp_test_enterManualTime
        KERNEL_ENTRY native_midp_ManualClock__advanceMicros___7I_8V, brevanic_midp_test_advanceMicros
        KERNEL_ENTRY native_midp_ManualClock__leave___7_8V, brevanic_midp_test_leaveManualTime
        KERNEL_ENTRY native_KeyPoster__press___7I_8Z, brevanic_midp_test_pressKey
        KERNEL_ENTRY native_KeyPoster__release___7I_8Z, brevanic_midp_test_releaseKey
        KERNEL_ENTRY native_midp_WindowKeys__press___7I_8V, brevanic_midp_test_pressWindowKey
        .ltorg
