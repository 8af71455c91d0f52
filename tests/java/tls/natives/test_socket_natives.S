@ The test natives of tlstest.TestSocket and tlstest.TestProperties, entered through the kernel's trampoline.
        .syntax unified
        .arm
        .text
#include "kernel/arm/context_offsets.inc"

        KERNEL_ENTRY native_tlstest_TestSocket__connect___7I_8I, brevanic_tls_test_connect
        KERNEL_ENTRY native_tlstest_TestSocket__receive___7I_3BII_8I, brevanic_tls_test_receive
        KERNEL_ENTRY native_tlstest_TestSocket__send___7I_3BII_8I, brevanic_tls_test_send
        KERNEL_ENTRY native_tlstest_TestSocket__pending___7I_8I, brevanic_tls_test_pending
        KERNEL_ENTRY native_tlstest_TestSocket__shutdown___7II_8V, brevanic_tls_test_shutdown
        KERNEL_ENTRY native_tlstest_TestSocket__timeout___7II_8V, brevanic_tls_test_timeout
        KERNEL_ENTRY native_tlstest_TestSocket__release___7I_8V, brevanic_tls_test_release
        KERNEL_ENTRY native_tlstest_TestProperties__set___7Ljava_lang_String_4Ljava_lang_String_4_8V, brevanic_tls_test_setProperty
        .ltorg
