@ The natives of the cryptographic library, entered through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_crypto_utils_SysUtilME__fillFromKernel___7_3B_8I, brevanic_crypto_fillFromKernel
        .ltorg
