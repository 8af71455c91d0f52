@ The natives of the HTTP connection class: each symbol the class image binds a native to
@ enters its C++ body (http_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_net_http_HttpConnectionBase__proxyCredential___7I_8Ljava_lang_String_4, brevanic_net_proxyCredential
        KERNEL_ENTRY native_com_vorx_net_http_HttpConnectionBase__updateProxy___7_8V, brevanic_net_updateProxy
        .ltorg
        .section .note.GNU-stack, "", %progbits
