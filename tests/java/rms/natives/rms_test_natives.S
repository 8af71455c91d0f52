@ The test natives of rmstest.Volume, entered through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_rmstest_Volume__failChangesFrom___7IZ_8V, brevanic_rms_test_failChangesFrom
        KERNEL_ENTRY native_rmstest_Volume__changeCount___7_8I, brevanic_rms_test_changeCount
        KERNEL_ENTRY native_rmstest_Volume__setFreeBytes___7I_8V, brevanic_rms_test_setFreeBytes
        .ltorg
