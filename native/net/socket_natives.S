@ The natives of the socket connection class: each symbol the class image binds a native to
@ enters its C++ body (socket_natives.cpp) through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__available0___7_8I, brevanic_net_available
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__close0___7_8I, brevanic_net_close
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__finalize0___7_8V, brevanic_net_finalize
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__flush0___7_8I, brevanic_net_flush
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__getHostByName___7Ljava_lang_String_4_8I, brevanic_net_getHostByName
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__getLocalAddress0___7_8I, brevanic_net_getLocalAddress
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__getLocalPort0___7_8I, brevanic_net_getLocalPort
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__getOption0___7I_8I, brevanic_net_getOption
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__getPeerAddress0___7_8I, brevanic_net_getPeerAddress
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__getPeerPort0___7_8I, brevanic_net_getPeerPort
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__networkInit___7_8I, brevanic_net_networkInit
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__networkReady___7_8Z, brevanic_net_networkReady
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__open0___7II_8I, brevanic_net_open
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__read0___7_3BII_8I, brevanic_net_read
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__setOption0___7II_8I, brevanic_net_setOption
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__shutdown0___7I_8I, brevanic_net_shutdown
        KERNEL_ENTRY native_com_vorx_net_SocketConnectionImpl__write0___7_3BII_8I, brevanic_net_write
        .ltorg
        .section .note.GNU-stack, "", %progbits
